#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/screen_context.h"
#include "engine/app/system_events.h"
#include "engine/assets/asset_catalog.h"
#include "engine/audio/sound_player.h"
#include "engine/core/error_guard.h"
#include "engine/device/device.h"
#include "engine/display/content_area.h"
#include "engine/display/stage.h"
#include "engine/display/text_engine.h"
#include "engine/input/touch_dispatcher.h"
#include "engine/render/draw_list.h"
#include "engine/render/painter.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/scheduler.h"
#include "engine/widgets/text_input_focus.h"

namespace lumenta {

// Where the engine finds its files and how big its screen is.
struct EngineConfig {
    std::filesystem::path resources;
    std::filesystem::path documents;
    int pixel_width = 720;
    int pixel_height = 1280;
};

// The platform-independent heart of the platform layer: clock, display tree, scenes, touch
// routing, system and key events, the loop step, and the dump of what is on screen. Backends
// (a window, headless, a browser) feed it plain events and the time, and give it a painter;
// it never reads a clock, blocks, or sees a platform type.
class Engine final {
  public:
    // What a backend and the composition root supply. REQUIRES: all of it outlives the engine.
    struct Services {
        Device& device;
        SoundPlayer& sound;
        TextEngine& text;
        AssetCatalog& assets;
        // Where the engine and its backends report problems.
        std::ostream& log;
    };

    Engine(EngineConfig config, Services services);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    ErrorGuard& errors() { return errors_; }
    Scheduler& scheduler() { return scheduler_; }
    // Which text field has the keyboard; typed text and editing keys go to it first.
    TextInputFocus& text_focus() { return text_focus_; }
    Stage& stage() { return stage_; }
    SceneManager& scenes() { return scenes_; }
    TextEngine& text() { return *text_; }
    AssetCatalog& assets() { return *assets_; }
    SoundPlayer& sound() { return *sound_; }
    Device& device() { return *device_; }
    std::ostream& log() { return *log_; }
    const EngineConfig& config() const { return config_; }
    const ContentArea& content() const { return content_; }
    // What screens get of the engine.
    ScreenContext screen_context();

    // A new screen size in pixels (the window was resized, a script asked for it): the content
    // area is worked out again by the same rules and the screens lay themselves out anew
    // (SceneManager::relayout). Nothing for the size it has, or one that is not positive.
    void resize(int pixel_width, int pixel_height);

    // Handlers the app installs. A key handler returns true when it consumed the key.
    void set_system_event_handler(std::function<void(const SystemEvent&)> h) {
        on_system_ = std::move(h);
    }
    void set_key_handler(std::function<bool(const KeyEvent&)> h) { on_key_ = std::move(h); }
    void set_memory_warning_handler(std::function<void(const MemoryWarning&)> h) {
        on_memory_ = std::move(h);
    }
    // Where typed text goes while no text field has the focus, or null for nowhere.
    void set_text_input_handler(std::function<void(const std::string&)> h) {
        on_text_ = std::move(h);
    }
    // Work to do on the event thread whenever the loop wakes (network answers, for example).
    void add_pump(std::function<void()> pump) { pumps_.push_back(std::move(pump)); }
    // A part of the app's state that every scene's dump carries: `state[name]` is what
    // `section` gives at the time of the dump.
    void add_state_section(std::string name, std::function<nlohmann::json()> section) {
        state_sections_.emplace_back(std::move(name), std::move(section));
    }

    // Events from the backend; each runs its handlers on this, the event thread.
    void touch(const TouchEvent& event);
    bool key(const KeyEvent& event);
    void system_event(const SystemEvent& event);
    void memory_warning(const MemoryWarning& warning);
    void text_input(const std::string& utf8);
    // An editing key for the focused text field; false (nothing done) when no field has it.
    bool edit_key(EditKey key, bool extend_selection);
    void pump();

    // The loop step every backend runs: delivers finished work, then moves the clock to
    // `now_ms`, running each timer and frame listener that falls due on the way in order and
    // delivering finished work between them. Once the game asked to exit it stops: no more
    // work is delivered and the clock stays where it was.
    void step(double now_ms);
    // Paints the screen with `painter` when anything visible changed since it last painted
    // (or always, with `force`); returns whether it painted.
    bool draw_if_changed(Painter& painter, bool force = false);
    // Whether the screen was painted at least once.
    bool painted_once() const { return painted_once_; }
    // A whole turn of a backend's loop: `step(now_ms)`, then, unless the game asked to exit,
    // `draw_if_changed` with `painter` (none while nothing is shown, such as a minimised
    // window). Returns whether it painted.
    bool frame(double now_ms, Painter* painter, bool force = false);
    // The draw list of the screen as it is now (what the painter would be given).
    const DrawList& draw_list();

    // The backend's way to wake its loop from another thread (network answers); set by the
    // backend that runs the loop, cleared when it goes.
    void set_waker(std::function<void()> waker);
    // Thread-safe: wakes the loop so that it steps soon; nothing when no backend listens.
    void wake();

    // Asks the backend to end the run after the current event.
    void request_exit() { exit_requested_ = true; }
    bool exit_requested() const { return exit_requested_; }

    // A value that changes whenever anything visible changes, so that the loop draws only then.
    std::uint64_t fingerprint() const;

    // One JSON object describing the screen: scene, overlay, content area, stage colour,
    // visible objects with an id or a text, and the scene's own state.
    nlohmann::json dump() const;
    // The topmost visible object with this id, or with this text.
    const Node* find_by_id(const std::string& id) const;
    const Node* find_by_text(const std::string& text) const;

  private:
    EngineConfig config_;
    Device* device_;
    SoundPlayer* sound_;
    TextEngine* text_;
    AssetCatalog* assets_;
    std::ostream* log_;
    ErrorGuard errors_;
    Scheduler scheduler_;
    // Before the stage, so that it outlives every text field on it.
    TextInputFocus text_focus_;
    Stage stage_;
    TouchDispatcher touches_;
    ContentArea content_;
    SceneManager scenes_;
    std::function<void(const SystemEvent&)> on_system_;
    std::function<bool(const KeyEvent&)> on_key_;
    std::function<void(const MemoryWarning&)> on_memory_;
    std::function<void(const std::string&)> on_text_;
    std::vector<std::function<void()>> pumps_;
    std::vector<std::pair<std::string, std::function<nlohmann::json()>>> state_sections_;
    bool exit_requested_ = false;
    DrawList draw_list_;
    std::uint64_t painted_fingerprint_ = 0;
    bool painted_once_ = false;
    std::mutex waker_mutex_;
    std::function<void()> waker_;
};

}  // namespace lumenta
