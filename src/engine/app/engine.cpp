/*
 * Moves the app's clock, routes input and decides when the screen needs painting. A loop turn goes
 * through step, which takes the scheduler from one due time to the next with the pumps run in
 * between, and then paints only if the fingerprint of stage and content area differs from the last
 * one painted. Installed event handlers and pumps run through the shared error guard. The content
 * area is shared as well: a resize replaces its value, then the text scale and image choice that
 * depend on it, and only then lays out the scenes.
 */
#include "engine/app/engine.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/app/screen_dump.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/render/draw_pass.h"
#include "engine/render/fingerprint.h"

namespace lumenta {

const char* to_string(SystemEventType type) {
    switch (type) {
        case SystemEventType::kApplicationStart:
            return "applicationStart";
        case SystemEventType::kApplicationSuspend:
            return "applicationSuspend";
        case SystemEventType::kApplicationResume:
            return "applicationResume";
        case SystemEventType::kApplicationExit:
            return "applicationExit";
    }
    // Reached only by a value outside the four enumerators, since each of those returns from the
    // switch.
    return "unknown";
}

// Members are built in the order the class declares them: config_ is filled before its sizes are
// read, errors_ exists before the scheduler and dispatcher that take it, and the stage exists
// before its layers go to scenes_.
Engine::Engine(EngineConfig config, Services services)
    : config_(std::move(config)),
      device_(&services.device),
      sound_(&services.sound),
      text_(&services.text),
      assets_(&services.assets),
      log_(&services.log),
      scheduler_(errors_),
      touches_(errors_),
      content_(ContentArea::for_screen(config_.pixel_width, config_.pixel_height,
                                       services.device.safe_top_pixels())),
      scenes_(scheduler_, errors_, stage_.scene_layer(), stage_.overlay_layer()) {
    text_->set_scale(content_.scale);
    assets_->set_use_2x(content_.uses_2x_images());
}

Engine::~Engine() = default;

void Engine::resize(int pixel_width, int pixel_height) {
    if (pixel_width <= 0 || pixel_height <= 0) return;
    if (pixel_width == config_.pixel_width && pixel_height == config_.pixel_height) return;
    config_.pixel_width = pixel_width;
    config_.pixel_height = pixel_height;
    // Assigned in place, so every ScreenContext already handed out sees the new area through its
    // reference.
    content_ = ContentArea::for_screen(pixel_width, pixel_height, device_->safe_top_pixels());
    text_->set_scale(content_.scale);
    assets_->set_use_2x(content_.uses_2x_images());
    // Texts measure at the new scale too, so every change of size lays the screens out anew.
    scenes_.relayout();
}

ScreenContext Engine::screen_context() {
    return {scenes_,  scheduler_,  *text_, *assets_, *sound_,
            content_, text_focus_, stage_, *device_};
}

void Engine::step(double now_ms) {
    // Finished work (network answers) is delivered between the steps of the clock.
    pump();
    while (!exit_requested_) {
        // Asked again each round, because a timer or pump may have scheduled something that is
        // also due by now_ms. With work due at 10 and 25, step(20) stops at 10, pumps, leaves 25
        // waiting and ends at 20.
        const auto due = scheduler_.next_due();
        if (!due || *due > now_ms) break;
        scheduler_.advance_to(*due);
        if (exit_requested_) return;
        pump();
    }
    if (!exit_requested_) scheduler_.advance_to(now_ms);
}

// Rebuilds the one stored list on each call, so a reference from an earlier call shows the new
// contents.
const DrawList& Engine::draw_list() {
    build_draw_list(stage_, content_, *assets_, draw_list_);
    return draw_list_;
}

bool Engine::draw_if_changed(Painter& painter, bool force) {
    const std::uint64_t fp = fingerprint();
    // painted_once_ is needed because painted_fingerprint_ starts at 0, which alone could not tell
    // an unpainted screen from one whose fingerprint is 0.
    if (!force && painted_once_ && fp == painted_fingerprint_) return false;
    painter.paint(draw_list());
    // Recorded only after paint returns, so a paint that throws does not count as done.
    painted_fingerprint_ = fp;
    painted_once_ = true;
    return true;
}

bool Engine::frame(double now_ms, Painter* painter, bool force) {
    step(now_ms);
    // The step has already run, so time and timers go on even while there is no painter.
    if (exit_requested_ || painter == nullptr) return false;
    return draw_if_changed(*painter, force);
}

void Engine::set_waker(std::function<void()> waker) {
    const std::lock_guard lock(waker_mutex_);
    waker_ = std::move(waker);
}

// The waker runs with the mutex held, so set_waker cannot replace it in the middle of a call. For
// the same reason a waker must not call wake or set_waker itself: the mutex is not recursive.
void Engine::wake() {
    const std::lock_guard lock(waker_mutex_);
    if (waker_) waker_();
}

void Engine::touch(const TouchEvent& event) {
    // A touch that begins anywhere but on the field being edited ends the editing.
    if (event.phase == TouchPhase::kBegan && text_focus_.active() &&
        !text_focus_.target()->contains({event.x, event.y})) {
        errors_.run([&] { text_focus_.blur(); });
    }
    Group* modal = nullptr;
    // Looked up after the blur, so the dispatcher gets the overlay as the blur left it; null means
    // no modal overlay.
    if (scenes_.overlay_modal()) modal = scenes_.overlay()->view();
    touches_.dispatch(stage_.root(), event, modal, scenes_.transitioning());
}

bool Engine::key(const KeyEvent& event) {
    // Stays false when there is no handler or when it ends without returning a value.
    bool consumed = false;
    if (on_key_) errors_.run([&] { consumed = on_key_(event); });
    return consumed;
}

void Engine::system_event(const SystemEvent& event) {
    if (on_system_) errors_.run([&] { on_system_(event); });
}

void Engine::memory_warning(const MemoryWarning& warning) {
    if (on_memory_) errors_.run([&] { on_memory_(warning); });
}

void Engine::text_input(const std::string& utf8) {
    if (text_focus_.active()) {
        errors_.run([&] { text_focus_.insert_text(utf8); });
        return;
    }
    if (on_text_) errors_.run([&] { on_text_(utf8); });
}

bool Engine::edit_key(EditKey key, bool extend_selection) {
    bool done = false;
    errors_.run([&] { done = text_focus_.edit_key(key, extend_selection); });
    return done;
}

// A pump must not call add_pump: growing the vector would invalidate this loop's iterators.
void Engine::pump() {
    for (auto& p : pumps_) errors_.run(p);
}

std::uint64_t Engine::fingerprint() const {
    return lumenta::fingerprint(stage_, content_);
}

nlohmann::json Engine::dump() const {
    nlohmann::json objects = nlohmann::json::array();
    dump_objects(stage_.root(), objects);
    const Scene* overlay = scenes_.overlay();
    nlohmann::json out = {
        {"scene", scenes_.current_name()},
        {"overlay", overlay != nullptr ? nlohmann::json(scenes_.overlay_name()) : nlohmann::json()},
        {"content",
         {{"layout", to_string(content_.form())},
          {"width", content_.width},
          {"height", content_.height},
          {"visibleWidth", round2(content_.visible_width)},
          {"visibleHeight", round2(content_.visible_height)},
          {"scale", round2(content_.scale)},
          {"safeTop", round2(content_.safe_top)}}},
        {"stage", to_hex(stage_.background)},
        {"time", scheduler_.now()},
        {"objects", std::move(objects)},
    };
    const Scene* current = scenes_.current();
    out["state"] = current != nullptr ? current->dump_state() : nlohmann::json::object();
    // Indexing by name below needs an object; nlohmann throws for a string key on an array or a
    // number.
    if (!out["state"].is_object()) out["state"] = nlohmann::json::object();
    // Written after the scene's own state, so a section replaces a scene entry of the same name,
    // and a later section an earlier one.
    for (const auto& [name, section] : state_sections_) out["state"][name] = section();
    if (overlay != nullptr) out["overlayState"] = overlay->dump_state();
    return out;
}

const Node* Engine::find_by_id(const std::string& id) const {
    return find_top(stage_.root(), [&](const Node& n) { return n.id == id; });
}

const Node* Engine::find_by_text(const std::string& text) const {
    return find_top(stage_.root(), [&](const Node& n) {
        // The kind is tested first because the static_cast is valid only for a text node; the
        // whole text must match, not a part.
        return n.kind() == NodeKind::kText && static_cast<const Text&>(n).text() == text;
    });
}

}  // namespace lumenta
