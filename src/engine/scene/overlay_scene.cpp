/*
 * Carries an overlay from `create` to its last `hide` and turns its closing into calls on the
 * scene below. The close operations all go through `begin_close`, whose flag lets only the first
 * one on to the scene manager; the manager then calls back into `hide`, which reports the
 * background. `relayout` runs `build` again, and `dump_state` reads the box and buttons registered
 * so far.
 */
#include "engine/scene/overlay_scene.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/scene/overlay_timing.h"

namespace lumenta {
namespace {

// 10.126 is scaled to about 1012.6, rounded to 1013 and returned as 10.13.
double round2(float v) {
    return std::round(static_cast<double>(v) * 100.0) / 100.0;
}

nlohmann::json rect_json(const Rect& r) {
    return {{"x", round2(r.x)},
            {"y", round2(r.y)},
            {"width", round2(r.width)},
            {"height", round2(r.height)}};
}

}  // namespace

void OverlayScene::create(Group& view, const SceneParams& params) {
    // The scene manager names the scene below before it creates an overlay.
    parent_ = dynamic_cast<OverlayParent*>(scenes_->overlay_parent());
    build(view, params);
}

// The manager sends kWill and then kDid even when it ends an overlay without a fade, so the chosen
// phase is reached either way; the flag keeps the parent's call to one.
void OverlayScene::hide(ScenePhase phase) {
    const ScenePhase when =
        removal_ == BackgroundRemoval::kAsHidingStarts ? ScenePhase::kWill : ScenePhase::kDid;
    if (phase == ScenePhase::kWill) closing_ = true;
    if (phase != when || background_removed_) return;
    background_removed_ = true;
    if (parent_ != nullptr) parent_->removeOverlayBackground();
}

void OverlayScene::relayout() {
    Group* v = view();
    if (v == nullptr || closing_) return;
    keep_for_rebuild();
    box_ = {};
    // `add_button` only appends, so without this the old entries would stay in front of the new
    // ones.
    buttons_.clear();
    v->clear();
    build(*v, SceneParams{});
    restore_after_rebuild();
}

bool OverlayScene::back_key() {
    if (!closing_) cancel_by_back();
    // Taken even during the fade, or the key would go on to the app's navigation.
    return true;
}

bool OverlayScene::begin_close() {
    if (closing_) return false;
    closing_ = true;
    scenes_->hide_overlay(overlay_timing::kFadeMs);
    return true;
}

void OverlayScene::close_with_action(const std::string& id, const std::optional<std::string>& subId,
                                     const OverlayEntry& entry) {
    OverlayParent* receiver = parent_;
    // Copies: the parent may end this overlay, and with it whatever the arguments refer to.
    // NOLINTBEGIN(performance-unnecessary-copy-initialization)
    const std::string action = id;
    const std::optional<std::string> sub = subId;
    const OverlayEntry data = entry;
    // NOLINTEND(performance-unnecessary-copy-initialization)
    if (!begin_close()) return;
    // `begin_close` runs `hide(kWill)` before it returns, so with kAsHidingStarts the parent gets
    // `removeOverlayBackground` ahead of this call.
    if (receiver != nullptr) receiver->overlayAction(action, sub, data);
}

void OverlayScene::close_with_cancel(const std::optional<std::string>& cancel_action_id) {
    OverlayParent* receiver = parent_;
    // A copy, for the same reason.
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
    const std::optional<std::string> cancel = cancel_action_id;
    if (!begin_close()) return;
    if (receiver != nullptr && cancel) receiver->cancelAction(*cancel);
}

nlohmann::json OverlayScene::dump_state() const {
    nlohmann::json state = {
        {"name", scene_name()}, {"params", params_json()}, {"closing", closing_}};
    const Node* box = box_.get();
    state["box"] = box != nullptr ? rect_json(box->content_bounds()) : nlohmann::json();
    nlohmann::json buttons = nlohmann::json::array();
    for (const NodeHandle& h : buttons_) {
        // The cast holds because `add_button` accepts nothing but a PushButton.
        const auto* b = static_cast<const PushButton*>(h.get());
        if (b == nullptr || !b->visible) continue;
        nlohmann::json entry = rect_json(b->content_bounds());
        entry["id"] = b->id;
        entry["label"] = b->label();
        buttons.push_back(std::move(entry));
    }
    state["buttons"] = std::move(buttons);
    extra_state(state);
    return state;
}

nlohmann::json OverlayScene::params_json() const {
    return nlohmann::json::object();
}

void OverlayScene::extra_state(nlohmann::json& /*state*/) const {}

}  // namespace lumenta
