/*
 * Joins the page's JavaScript to the engine. The exported C functions cast the pointer back to the
 * backend and turn plain numbers and strings into C++ types; the methods then pass the event on to
 * the engine. Construction hands the pointer over and sizes the engine; `start` comes after it,
 * sends the start event and sets the frames going. Repaint requests, resizes and visibility
 * changes meet in `force_draw_`, which `frame` reads and clears. Script lines and dumps share one
 * answer string, so asking for one overwrites the other.
 */
#include "engine/web/browser_backend.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/web/web_js.h"

// The entry points of the JavaScript half; `backend` is the pointer handed to it at setup.
extern "C" {
EMSCRIPTEN_KEEPALIVE int lumenta_on_frame(void* backend, double now_ms, int force) {
    auto* b = static_cast<lumenta::BrowserBackend*>(backend);
    // The request is noted before the frame runs, so that this same call can paint it.
    if (force != 0) b->repaint();
    return b->frame(now_ms) ? 1 : 0;
}
// The id comes as a double, JavaScript's own number type; whole ids up to 2^53 survive the cast
// unchanged.
EMSCRIPTEN_KEEPALIVE void lumenta_on_touch(void* backend, double id, int phase, float x, float y) {
    static_cast<lumenta::BrowserBackend*>(backend)->touch(static_cast<std::int64_t>(id), phase, x,
                                                          y);
}
EMSCRIPTEN_KEEPALIVE void lumenta_on_back(void* backend, int down) {
    static_cast<lumenta::BrowserBackend*>(backend)->back(down != 0);
}
EMSCRIPTEN_KEEPALIVE void lumenta_on_text(void* backend, const char* utf8) {
    static_cast<lumenta::BrowserBackend*>(backend)->text(utf8 != nullptr ? utf8 : "");
}
EMSCRIPTEN_KEEPALIVE void lumenta_on_edit_key(void* backend, int key, int shift) {
    static_cast<lumenta::BrowserBackend*>(backend)->edit_key(key, shift != 0);
}
EMSCRIPTEN_KEEPALIVE int lumenta_on_editing(void* backend) {
    return static_cast<lumenta::BrowserBackend*>(backend)->editing() ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void lumenta_on_visibility(void* backend, int hidden) {
    static_cast<lumenta::BrowserBackend*>(backend)->visibility(hidden != 0);
}
EMSCRIPTEN_KEEPALIVE void lumenta_on_resize(void* backend, int width, int height) {
    static_cast<lumenta::BrowserBackend*>(backend)->page_resized(width, height);
}
// Plays one control-script line and returns its output, valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* lumenta_on_script(void* backend, const char* line) {
    auto* b = static_cast<lumenta::BrowserBackend*>(backend);
    // The pointer leads into the backend's answer string, which a dump overwrites as well.
    return b->run_script_line(line != nullptr ? line : "").c_str();
}
// The screen's dump (one JSON line), in any run: for drivers that find where to touch.
EMSCRIPTEN_KEEPALIVE const char* lumenta_on_dump(void* backend) {
    return static_cast<lumenta::BrowserBackend*>(backend)->dump_text().c_str();
}
// Whether work the game started is still under way (network requests): a script driver waits
// for it to end before the next line, as the headless run does.
EMSCRIPTEN_KEEPALIVE int lumenta_on_busy(void* backend) {
    return static_cast<lumenta::BrowserBackend*>(backend)->busy() ? 1 : 0;
}
}

namespace lumenta {

BrowserBackend::BrowserBackend(Engine& engine, CanvasTextEngine& text, Options options)
    : engine_(&engine), options_(options), painter_(text) {
    lumenta_web_setup(this);
    engine.resize(lumenta_web_canvas_size(0), lumenta_web_canvas_size(1));
    // Positions are mapped by the content area, while sizes need just its scale: a field 100 wide
    // at scale 2 is 200 pixels wide. The area is read when the listener is called, so a resize
    // since then is taken in.
    engine.text_focus().set_platform_listener([this](bool editing, Rect r) {
        const ContentArea& a = engine_->content();
        lumenta_web_text_input(editing ? 1 : 0, a.to_pixel_x(r.x), a.to_pixel_y(r.y),
                               r.width * a.scale, r.height * a.scale);
    });
}

BrowserBackend::~BrowserBackend() {
    // The listener captures `this` and the engine lives longer, so it must go before the backend
    // does.
    engine_->text_focus().set_platform_listener({});
}

void BrowserBackend::start() {
    engine_->system_event({SystemEventType::kApplicationStart});
    if (options_.script) {
        // Steps to the present time, so the virtual clock has not moved when the first script line
        // comes. Until the runner exists, `run_script_line` answers with an empty string.
        engine_->step(engine_->scheduler().now());
        runner_ = std::make_unique<ScriptRunner>(*engine_, *this, script_out_, script_err_);
    }
    lumenta_web_run();
}

bool BrowserBackend::frame(double now_ms) {
    if (engine_->exit_requested()) return false;
    // A script run keeps its own clock; the animation frames only show where it got to.
    if (options_.script) {
        const bool painted = engine_->draw_if_changed(painter_, force_draw_);
        force_draw_ = false;
        return painted;
    }
    // A hidden page passes no painter. The force flag is dropped when a paint is reported, so a
    // request outlives frames that painted nothing.
    const bool painted = engine_->frame(now_ms, hidden_ ? nullptr : &painter_, force_draw_);
    if (painted) force_draw_ = false;
    return painted;
}

const std::string& BrowserBackend::run_script_line(const std::string& line) {
    script_answer_.clear();
    if (!runner_) return script_answer_;
    script_out_.str("");
    script_err_.str("");
    runner_->run_line(line);
    script_answer_ = script_out_.str() + script_err_.str();
    return script_answer_;
}

const std::string& BrowserBackend::dump_text() {
    // The -1 keeps the JSON on one line; `replace` puts a replacement character where the
    // library's default would throw on bad UTF-8.
    script_answer_ = engine_->dump().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return script_answer_;
}

void BrowserBackend::touch(std::int64_t id, int phase, float x, float y) {
    const ContentArea& a = engine_->content();
    const float cx = a.to_content_x(x);
    const float cy = a.to_content_y(y);
    const TouchPhase p = phase == 0   ? TouchPhase::kBegan
                         : phase == 1 ? TouchPhase::kMoved
                         : phase == 2 ? TouchPhase::kEnded
                                      : TouchPhase::kCancelled;
    if (p == TouchPhase::kBegan) touch_starts_[id] = {cx, cy};
    // A move or end whose beginning is not known takes its own position as the start. After a
    // beginning at (10, 20), a move to (15, 20) still carries (10, 20). The start is read before
    // the erase below, so the last event has it too.
    const auto start = touch_starts_.count(id) > 0 ? touch_starts_[id] : std::pair{cx, cy};
    if (p == TouchPhase::kEnded || p == TouchPhase::kCancelled) touch_starts_.erase(id);
    engine_->touch({id, p, cx, cy, start.first, start.second});
}

void BrowserBackend::back(bool down) {
    engine_->key({"back", down ? KeyEvent::Phase::kDown : KeyEvent::Phase::kUp});
}

void BrowserBackend::text(const std::string& utf8) {
    engine_->text_input(utf8);
}

void BrowserBackend::edit_key(int key, bool shift) {
    if (key == 0) {
        engine_->text_focus().blur();
        return;
    }
    if (key < 1 || key > 10) return;
    // The page's 1 becomes enum value 0 and its 10 becomes value 9, so the order of `EditKey` must
    // match the page's numbering.
    engine_->edit_key(static_cast<EditKey>(key - 1), shift);
}

void BrowserBackend::visibility(bool hidden) {
    // A repeated report is dropped, so the game gets no second suspend or resume in a row.
    if (hidden == hidden_) return;
    hidden_ = hidden;
    engine_->system_event(
        {hidden ? SystemEventType::kApplicationSuspend : SystemEventType::kApplicationResume});
    force_draw_ = true;
}

void BrowserBackend::page_resized(int width, int height) {
    // A size without area is ignored and the engine keeps its last one.
    if (width <= 0 || height <= 0) return;
    engine_->resize(width, height);
    force_draw_ = true;
}

bool BrowserBackend::resize(int pixel_width, int pixel_height) {
    if (pixel_width <= 0 || pixel_height <= 0) return false;
    // The canvas takes the size first, then the engine is told the same numbers, so both agree at
    // the next paint.
    lumenta_web_set_size(pixel_width, pixel_height);
    page_resized(pixel_width, pixel_height);
    return true;
}

void BrowserBackend::advance(double ms) {
    // A negative wait counts as zero: at 500 ms, a wait of -20 steps to 500 and the clock does not
    // run back.
    engine_->step(engine_->scheduler().now() + std::max(0.0, ms));
}

bool BrowserBackend::shot(const std::string& path) {
    // Script lines change the game without drawing it, so the canvas may lag behind; the forced
    // paint brings it up to date before the picture is taken.
    engine_->draw_if_changed(painter_, true);
    return lumenta_web_shot(path.c_str()) != 0;
}

}  // namespace lumenta
