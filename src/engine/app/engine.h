#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/app/system_events.h"
#include "engine/audio/sound_player.h"
#include "engine/core/error_guard.h"
#include "engine/device/device.h"
#include "engine/display/content_area.h"
#include "engine/display/stage.h"
#include "engine/input/touch_dispatcher.h"
#include "engine/render/image_cache.h"
#include "engine/render/text_engine.h"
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
    std::string regular_font = "fonts/ui-regular.ttf";
    std::string bold_font = "fonts/ui-bold.ttf";
};

// The platform-independent heart of the platform layer: clock, display tree, scenes, touch
// routing, system and key events, and the dump of what is on screen. Backends (a window, or
// headless) feed it plain events and draw its stage; it never reads a clock or an SDL event.
class Engine final {
  public:
    Engine(EngineConfig config, Device& device, SoundPlayer& sound);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    ErrorGuard& errors() { return errors_; }
    Scheduler& scheduler() { return scheduler_; }
    // Which text field has the keyboard; typed text and editing keys go to it first.
    TextInputFocus& text_focus() { return text_focus_; }
    Stage& stage() { return stage_; }
    SceneManager& scenes() { return scenes_; }
    TextEngine& text() { return text_; }
    ImageCache& images() { return images_; }
    SoundPlayer& sound() { return *sound_; }
    Device& device() { return *device_; }
    const EngineConfig& config() const { return config_; }
    const ContentArea& content() const { return content_; }

    // A new screen size in pixels (window resized).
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

    // Events from the backend; each runs its handlers on this, the event thread.
    void touch(const TouchEvent& event);
    bool key(const KeyEvent& event);
    void system_event(const SystemEvent& event);
    void memory_warning(const MemoryWarning& warning);
    void text_input(const std::string& utf8);
    // An editing key for the focused text field; false (nothing done) when no field has it.
    bool edit_key(EditKey key, bool extend_selection);
    void pump();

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
    ErrorGuard errors_;
    Scheduler scheduler_;
    // Before the stage, so that it outlives every text field on it.
    TextInputFocus text_focus_;
    Stage stage_;
    TouchDispatcher touches_;
    TextEngine text_;
    ImageCache images_;
    ContentArea content_;
    SceneManager scenes_;
    std::function<void(const SystemEvent&)> on_system_;
    std::function<bool(const KeyEvent&)> on_key_;
    std::function<void(const MemoryWarning&)> on_memory_;
    std::function<void(const std::string&)> on_text_;
    std::vector<std::function<void()>> pumps_;
    bool exit_requested_ = false;
};

}  // namespace lumenta
