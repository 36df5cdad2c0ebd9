/*
 * Moves the app between kept scenes and runs the single overlay above them. A scene change calls
 * the phases in a fixed order around two chained half fades, while `transitioning_` turns further
 * changes away. Overlays go through `show_overlay`, `hide_overlay` and `finish_overlay`, the last
 * being the one place where a shown overlay is taken down, with or without a fade. Calls into
 * scenes run through the error guard, and fade callbacks carry raw scene pointers, which hold for
 * kept scenes but must be checked for overlays.
 */
#include "engine/scene/scene_manager.h"

#include <nlohmann/json.hpp>

namespace lumenta {

nlohmann::json Scene::dump_state() const {
    return nlohmann::json::object();
}

const char* to_string(ScenePhase phase) {
    return phase == ScenePhase::kWill ? "will" : "did";
}

SceneManager::SceneManager(Scheduler& scheduler, ErrorGuard& guard, Group& scene_layer,
                           Group& overlay_layer)
    : scheduler_(&scheduler),
      guard_(&guard),
      scene_layer_(&scene_layer),
      overlay_layer_(&overlay_layer) {}

SceneManager::~SceneManager() {
    // The overlay goes first, while the scene it may hold as its parent still exists.
    if (overlay_) {
        guard_->run([&] { overlay_->destroy(); });
        overlay_.reset();
    }
    for (auto& entry : scenes_) {
        Scene* s = entry.second.get();
        guard_->run([s] { s->destroy(); });
    }
}

void SceneManager::register_scene(const std::string& name, Factory factory) {
    factories_[name] = std::move(factory);
}

Scene* SceneManager::scene(const std::string& name) const {
    const auto it = scenes_.find(name);
    return it == scenes_.end() ? nullptr : it->second.get();
}

Scene* SceneManager::current() const {
    return scene(current_);
}

Scene* SceneManager::ensure_created(const std::string& name, const SceneParams& params) {
    if (Scene* existing = scene(name)) return existing;
    const auto factory = factories_.find(name);
    if (factory == factories_.end()) return nullptr;
    std::unique_ptr<Scene> made = factory->second();
    if (!made) return nullptr;
    Scene* s = made.get();
    // Name, view and layout generation are set before `create`, which may read the first two; the
    // current generation spares a new scene a needless relayout in `goto_scene`.
    s->name_ = name;
    s->view_ = scene_layer_->add(std::make_unique<Group>());
    s->view_->visible = false;
    s->layout_generation_ = layout_generation_;
    scenes_.emplace(name, std::move(made));
    guard_->run([&] { s->create(*s->view_, params); });
    return s;
}

void SceneManager::goto_scene(const std::string& name, SceneEffect effect, SceneParams params) {
    if (name == current_ || transitioning_) return;
    Scene* next = ensure_created(name, params);
    if (next == nullptr) return;
    Scene* old = current();
    if (!current_.empty()) previous_ = current_;
    // Changed before any phase call, so `current()` already gives the new scene while the old one
    // gets its `hide`.
    current_ = name;

    // The scene left takes nothing of its own along: an overlay shown over it goes at once
    // (one already fading out ends by itself), and its delayed steps are dropped.
    if (overlay_ && !overlay_hiding_) finish_overlay();
    if (old != nullptr) {
        scheduler_->cancel_owned_by(old->view_);
        guard_->run([&] { old->hide(ScenePhase::kWill); });
    }
    // A scene last laid out at generation 1 and shown again at 3 is laid out once, not twice.
    if (next->layout_generation_ != layout_generation_) {
        next->layout_generation_ = layout_generation_;
        guard_->run([&] { next->relayout(); });
    }
    guard_->run([&] { next->show(ScenePhase::kWill, params); });

    auto finish = [this, old, next, params = std::move(params)] {
        if (old != nullptr) {
            old->view_->visible = false;
            // The fade left the alpha at 0; the view is kept, so it is reset for the next visit.
            old->view_->alpha = 1;
            guard_->run([&] { old->hide(ScenePhase::kDid); });
        }
        next->view_->visible = true;
        next->view_->alpha = 1;
        // Cleared before the last phase call, so that a scene may start another change from
        // `show(kDid)`.
        transitioning_ = false;
        guard_->run([&] { next->show(ScenePhase::kDid, params); });
    };

    if (effect.kind == SceneEffect::Kind::kNone || effect.time_ms <= 0) {
        finish();
        return;
    }
    transitioning_ = true;
    // With 600 ms the old scene fades out for 300 and the new one in for 300; without an old scene
    // only the second half runs.
    const double half = effect.time_ms / 2;
    auto fade_in = [this, next, half, finish = std::move(finish)]() mutable {
        next->view_->alpha = 0;
        next->view_->visible = true;
        scheduler_->fade(next->view_->handle(), 1, half, std::move(finish));
    };
    if (old != nullptr) {
        scheduler_->fade(old->view_->handle(), 0, half,
                         [old, fade_in = std::move(fade_in)]() mutable {
                             old->view_->visible = false;
                             fade_in();
                         });
    } else {
        fade_in();
    }
}

void SceneManager::relayout() {
    ++layout_generation_;
    if (Scene* s = current()) {
        s->layout_generation_ = layout_generation_;
        guard_->run([s] { s->relayout(); });
    }
    // An overlay that is fading out is gone in a moment; it keeps its look until then.
    if (overlay_ && !overlay_hiding_) {
        Scene* s = overlay_.get();
        guard_->run([s] { s->relayout(); });
    }
}

void SceneManager::show_overlay(const std::string& name, SceneParams params, bool modal,
                                double fade_ms) {
    const auto factory = factories_.find(name);
    if (factory == factories_.end()) return;
    // An unknown name has returned by now and leaves the shown overlay alone; a factory that gives
    // null does not, as the old overlay is already gone.
    if (overlay_) finish_overlay();
    std::unique_ptr<Scene> made = factory->second();
    if (!made) return;
    overlay_ = std::move(made);
    overlay_name_ = name;
    overlay_modal_ = modal;
    overlay_hiding_ = false;
    // Must precede `create`, where OverlayScene looks up its parent.
    overlay_parent_ = current();
    Scene* s = overlay_.get();
    s->name_ = name;
    s->view_ = overlay_layer_->add(std::make_unique<Group>());
    guard_->run([&] { s->create(*s->view_, params); });
    guard_->run([&] { s->show(ScenePhase::kWill, params); });
    s->view_->alpha = 0;
    scheduler_->fade(s->view_->handle(), 1, fade_ms, [this, s, params = std::move(params)] {
        // The pointer is only compared until it proves to be the overlay still shown.
        if (overlay_.get() == s) guard_->run([&] { s->show(ScenePhase::kDid, params); });
    });
}

void SceneManager::hide_overlay(double fade_ms) {
    if (!overlay_ || overlay_hiding_) return;
    // Set before the phase call, so a nested hide request returns early and `finish_overlay` does
    // not send kWill again.
    overlay_hiding_ = true;
    Scene* s = overlay_.get();
    guard_->run([&] { s->hide(ScenePhase::kWill); });
    scheduler_->fade(s->view_->handle(), 0, fade_ms, [this, s] {
        if (overlay_.get() == s) finish_overlay();
    });
}

void SceneManager::finish_overlay() {
    if (overlay_ && !overlay_hiding_) guard_->run([&] { overlay_->hide(ScenePhase::kWill); });
    // Ownership and state are cleared before the remaining phase calls, so an overlay shown from
    // `hide(kDid)` finds the slot empty and is not wiped out afterwards.
    std::unique_ptr<Scene> doomed = std::move(overlay_);
    overlay_name_.clear();
    overlay_modal_ = false;
    overlay_hiding_ = false;
    overlay_parent_ = nullptr;
    if (!doomed) return;
    Group* view = doomed->view_;
    // Stops a fade still running on the view, which is about to be removed.
    scheduler_->cancel_fades(view);
    guard_->run([&] { doomed->hide(ScenePhase::kDid); });
    guard_->run([&] { doomed->destroy(); });
    // The view goes before the scene object, which `doomed` frees on return.
    overlay_layer_->remove(view);
}

}  // namespace lumenta
