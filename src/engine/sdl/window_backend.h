#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "base/file_system.h"
#include "engine/app/engine.h"
#include "engine/script/script_runner.h"
#include "engine/sdl/sdl_handles.h"
#include "engine/sdl/sdl_painter.h"
#include "engine/sdl/sdl_text_engine.h"
#include "engine/sdl/window_canvas.h"

namespace lumenta {

// Runs the engine in a desktop window on the real clock. Translates SDL's events into the
// engine's plain ones, sleeps until the next event, timer or frame, and draws only when the
// screen changed. While it lives it is the engine's waker: `Engine::wake` from any thread
// posts an SDL event that ends the wait.
//
// It also plays control scripts: a wait runs the real loop for that long (drawing and taking
// the window's events on the way) and a screenshot reads back what the window's renderer drew,
// so the real renderer meets the same checks as the headless one.
class WindowBackend final : public ScriptHost {
  public:
    struct Options {
        std::string title = "lumenta";
        bool software_renderer = false;
        // Ends the run after this many presented frames (0: never); for start-up timing.
        int exit_after_frames = 0;
    };

    // REQUIRES: all given outlive the backend; `text` is the engine's text engine.
    WindowBackend(Engine& engine, SdlTextEngine& text, FileSystem& files, Options options);
    ~WindowBackend();
    WindowBackend(const WindowBackend&) = delete;
    WindowBackend& operator=(const WindowBackend&) = delete;

    // False when no window could be opened (the reason went to the engine's log).
    bool ok() const { return window_ != nullptr && canvas_ != nullptr && canvas_->ok(); }
    // Runs until the game asks to exit or the window is closed.
    void run();
    // Starts the app, plays `script` line by line, then, unless the script quit or the game
    // asked to exit, goes on as `run` does.
    void run_script(std::istream& script, std::ostream& out, std::ostream& err);

    // ScriptHost: the real loop for `ms`; the window's picture into a PNG file; the window
    // resized as a player would, waiting (a second at most) for the window system to say so.
    void advance(double ms) override;
    bool shot(const std::string& path) override;
    bool resize(int pixel_width, int pixel_height) override;

  private:
    void handle(const SDL_Event& e);
    // The renderer's size now, handed to the engine.
    void follow_window_size();
    void mouse_touch(TouchPhase phase, int x, int y);
    // While a text field has the focus: editing keys, clipboard keys and the key that takes
    // the keyboard away. Returns true when the key was used for editing.
    bool edit_key(const SDL_KeyboardEvent& key);
    // The platform's text input follows the focus; the on-screen keyboard comes with it.
    void set_text_input(bool editing, Rect r);
    // A field loses the focus when the player closed the on-screen keyboard themselves.
    void check_screen_keyboard();
    // One turn of the engine's loop step, presenting what it painted.
    void frame(double now_ms);
    // Thread-safe: posts the event that wakes the loop.
    void wake();
    // The size in pixels the window is painted at.
    void output_size(int& width, int& height) const;
    // Milliseconds since the loop started.
    double now_ms() const;
    // Sleeps until the next event, the clock's next work or `deadline_ms`, whichever comes
    // first, and handles the events that came.
    void wait_and_handle(std::optional<double> deadline_ms);
    // The application-start event, once.
    void start();

    Engine* engine_;
    Options options_;
    WindowPtr window_;
    std::unique_ptr<WindowCanvas> canvas_;
    Uint32 wake_event_ = 0;
    std::uint64_t start_ticks_ = 0;
    bool force_draw_ = true;
    bool mouse_down_ = false;
    float mouse_start_x_ = 0;
    float mouse_start_y_ = 0;
    bool minimised_ = false;
    bool screen_keyboard_seen_ = false;
    int frames_presented_ = 0;
    bool started_ = false;
    // The frame rate's budget: no frame is presented before `next_frame_ms_`; a change that
    // came sooner is drawn then (`frame_pending_`).
    static constexpr double kFrameIntervalMs = 1000.0 / 30.0;
    double next_frame_ms_ = 0;
    bool frame_pending_ = false;
};

}  // namespace lumenta
