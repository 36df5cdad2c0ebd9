#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "engine/app/engine.h"
#include "engine/script/script_runner.h"
#include "engine/web/canvas_painter.h"
#include "engine/web/canvas_text_engine.h"

namespace lumenta {

// Runs the engine in a browser page. The browser's animation frames drive the shared loop step
// on the page's clock; nothing blocks, and a frame is painted only when the screen changed.
// The JavaScript half hands it the page's pointer, key, visibility and size events through the
// exported `lumenta_on_*` entry points.
//
// In a control-script run (the page's configuration says so) the clock is virtual, as in the
// headless backend: it moves only when a script line waits, so that a run with the same seed
// and lines gives the same screens as headless. Script lines come through `run_script_line`,
// which the page exports for whoever drives it.
class BrowserBackend final : public ScriptHost {
  public:
    struct Options {
        bool script = false;
    };

    // REQUIRES: all given outlive the backend.
    BrowserBackend(Engine& engine, CanvasTextEngine& text, Options options);
    ~BrowserBackend() override;
    BrowserBackend(const BrowserBackend&) = delete;
    BrowserBackend& operator=(const BrowserBackend&) = delete;

    // Sends the start event and starts the animation-frame loop.
    void start();
    // One animation frame at `now_ms` of the page's clock.
    bool frame(double now_ms);
    // The next frame paints even when nothing of the game changed (a picture has arrived).
    void repaint() { force_draw_ = true; }

    // Plays one control-script line; returns what it printed (a dump's JSON line, say) with
    // any complaint after it, kept until the next line.
    const std::string& run_script_line(const std::string& line);
    // The screen's dump as one JSON line, kept until the next line or dump.
    const std::string& dump_text();
    // What tells whether work the game started is still under way (network requests).
    void set_busy_check(std::function<bool()> busy) { busy_ = std::move(busy); }
    bool busy() const { return busy_ && busy_(); }

    // Events from the page. Coordinates are canvas pixels; phase 0 began, 1 moved, 2 ended,
    // 3 cancelled.
    void touch(std::int64_t id, int phase, float x, float y);
    void back(bool down);
    void text(const std::string& utf8);
    // 0 ends the editing; 1..9 as the page numbers them; 10 selects all.
    void edit_key(int key, bool shift);
    bool editing() { return engine_->text_focus().active(); }
    void visibility(bool hidden);
    // The page gave the canvas a new size.
    void page_resized(int width, int height);

    // ScriptHost: virtual time; a screenshot is kept by the page under its name; a new size
    // fixes the canvas at it.
    void advance(double ms) override;
    bool shot(const std::string& path) override;
    bool resize(int pixel_width, int pixel_height) override;

  private:
    Engine* engine_;
    Options options_;
    CanvasPainter painter_;
    bool force_draw_ = true;
    bool hidden_ = false;
    std::map<std::int64_t, std::pair<float, float>> touch_starts_;
    std::ostringstream script_out_;
    std::ostringstream script_err_;
    std::unique_ptr<ScriptRunner> runner_;
    std::string script_answer_;
    std::function<bool()> busy_;
};

}  // namespace lumenta
