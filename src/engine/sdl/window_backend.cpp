/*
 * Turns SDL's window events into engine touches, keys and system events, and brings the engine's
 * frames to the screen. `run` and `advance` share one loop: `frame` paints when the tick allows
 * it, then `wait_and_handle` sleeps and passes whatever arrived to `handle`. `handle` paints
 * nothing itself; it changes the engine or sets `force_draw_`, and the next `frame` acts on that.
 * `shot` is the one path that paints outside `frame`, since it must read the picture before it is
 * presented. When construction stops early `ok()` is false, and `run`, `run_script`, `shot` and
 * `resize` return at once.
 */
#include "engine/sdl/window_backend.h"

#include <algorithm>
#include <cmath>

#include "engine/sdl/png_codec.h"

namespace lumenta {

namespace {

// The name the engine knows a key by, or null for a key the game does not use.
const char* key_name(SDL_Keycode k) {
    // Some keys share a name: Backspace and Android's back button both reach the game as "back",
    // and both Enter keys as "enter".
    switch (k) {
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
            return "back";
        case SDLK_ESCAPE:
            return "escape";
        case SDLK_LEFT:
            return "left";
        case SDLK_RIGHT:
            return "right";
        case SDLK_UP:
            return "up";
        case SDLK_DOWN:
            return "down";
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return "enter";
        case SDLK_SPACE:
            return "space";
        default:
            return nullptr;
    }
}

}  // namespace

WindowBackend::WindowBackend(Engine& engine, SdlTextEngine& text, FileSystem& files,
                             Options options)
    : engine_(&engine), options_(std::move(options)) {
    std::ostream& log = engine.log();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log << "lumenta: cannot start video: " << SDL_GetError() << '\n';
        return;
    }
    // By default SDL also reports a finger as a mouse and may report a mouse as a finger. `handle`
    // turns both kinds into touches, so with these hints left on one press would arrive twice
    // under two touch ids.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // With this hint Android's back button arrives as the key SDLK_AC_BACK, which `key_name` and
    // `edit_key` handle, instead of closing the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    const EngineConfig& c = engine.config();
    window_.reset(SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, c.pixel_width, c.pixel_height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window_) {
        log << "lumenta: cannot open a window: " << SDL_GetError() << '\n';
        return;
    }
    canvas_ = std::make_unique<WindowCanvas>(window_.get(), options_.software_renderer, text, files,
                                             engine.config().resources, log);
    // The canvas object stays in place here although it cannot paint; `ok()` asks the canvas too,
    // so it reports the failure.
    if (!canvas_->ok()) return;
    int pw = 0, ph = 0;
    output_size(pw, ph);
    // The window was asked for in window units, and on a dense screen its output has more pixels
    // than that. The engine is therefore given the size really painted before anything is drawn.
    engine.resize(pw, ph);
    wake_event_ = SDL_RegisterEvents(1);
    engine.set_waker([this] { wake(); });
    // Text input runs only while a field is edited, so no input-method window shows otherwise.
    SDL_StopTextInput();
    engine.text_focus().set_platform_listener(
        [this](bool editing, Rect input_rect) { set_text_input(editing, input_rect); });
    // The clock's zero is taken last, so the time spent opening the window does not count.
    // `next_frame_ms_` is also 0, so the first frame is not held back.
    start_ticks_ = SDL_GetTicks64();
}

WindowBackend::~WindowBackend() {
    // Both callbacks capture `this`, so they are taken back before anything they use goes away.
    // The canvas goes next because its renderer draws to the window, then the window, and the
    // video subsystem last.
    engine_->set_waker({});
    engine_->text_focus().set_platform_listener({});
    canvas_.reset();
    window_.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void WindowBackend::wake() {
    // 0 means no event type has been registered yet, and -1 is what SDL_RegisterEvents returns
    // when it has none left. In both cases there is nothing valid to post.
    if (wake_event_ == 0 || wake_event_ == static_cast<Uint32>(-1)) return;
    SDL_Event e{};
    e.type = wake_event_;
    // SDL copies the event into its queue, so a local one is enough. The type alone matters:
    // `handle` ignores it, and the loop turns because the wait ended.
    SDL_PushEvent(&e);
}

void WindowBackend::mouse_touch(TouchPhase phase, int x, int y) {
    // Window coordinates to pixels (they differ on high-density screens).
    int ww = 1, wh = 1, pw = 1, ph = 1;
    SDL_GetWindowSize(window_.get(), &ww, &wh);
    output_size(pw, ph);
    const ContentArea& a = engine_->content();
    // The position is scaled up before it is mapped to content. In a window 800 units wide with
    // 1600 pixels, x = 100 becomes pixel 200. The `max` keeps a width of 0 from dividing by zero.
    const float cx = a.to_content_x(static_cast<float>(x) * static_cast<float>(pw) /
                                    static_cast<float>(std::max(1, ww)));
    const float cy = a.to_content_y(static_cast<float>(y) * static_cast<float>(ph) /
                                    static_cast<float>(std::max(1, wh)));
    // The press position is remembered for the whole drag, so that moves and the release report
    // where the touch began as well as where it is now.
    if (phase == TouchPhase::kBegan) {
        mouse_start_x_ = cx;
        mouse_start_y_ = cy;
    }
    engine_->touch({0, phase, cx, cy, mouse_start_x_, mouse_start_y_});
}

void WindowBackend::set_text_input(bool editing, Rect r) {
    if (!editing) {
        SDL_StopTextInput();
        // The next field starts afresh: a keyboard seen for the last one must not count as closed
        // before the new one has come up.
        screen_keyboard_seen_ = false;
        return;
    }
    // The input-method window goes just below the field, in window coordinates.
    int ww = 1, wh = 1, pw = 1, ph = 1;
    SDL_GetWindowSize(window_.get(), &ww, &wh);
    output_size(pw, ph);
    const ContentArea& a = engine_->content();
    // These factors go the opposite way to those in `mouse_touch`, from pixels to window units:
    // with 400 units and 800 pixels `kx` is 0.5, and pixel 300 becomes unit 150.
    const float kx = static_cast<float>(ww) / static_cast<float>(std::max(1, pw));
    const float ky = static_cast<float>(wh) / static_cast<float>(std::max(1, ph));
    SDL_Rect rect{
        static_cast<int>(a.to_pixel_x(r.x) * kx), static_cast<int>(a.to_pixel_y(r.y) * ky),
        static_cast<int>(r.width * a.scale * kx), static_cast<int>(r.height * a.scale * ky)};
    SDL_SetTextInputRect(&rect);
    // When input is already running, only the rectangle above is updated, which lets the
    // input-method window follow the field without a restart.
    if (!SDL_IsTextInputActive()) SDL_StartTextInput();
}

void WindowBackend::check_screen_keyboard() {
    // On a platform without an on-screen keyboard, "not shown" says nothing about the player, so
    // the field keeps its focus.
    if (!engine_->text_focus().active() || SDL_HasScreenKeyboardSupport() != SDL_TRUE) return;
    const bool shown = SDL_IsScreenKeyboardShown(window_.get()) == SDL_TRUE;
    // The keyboard may take a while to appear after input starts. Only one that was seen and is
    // now gone ends the editing; without the flag a field would lose its focus before its keyboard
    // came up.
    if (shown) {
        screen_keyboard_seen_ = true;
    } else if (screen_keyboard_seen_) {
        engine_->text_focus().blur();
    }
}

bool WindowBackend::edit_key(const SDL_KeyboardEvent& key) {
    const SDL_Keycode k = key.keysym.sym;
    const bool shift = (key.keysym.mod & KMOD_SHIFT) != 0;
    // Either Ctrl or the GUI key (Command on a Mac) works as the shortcut key, on each platform
    // alike.
    const bool command = (key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
    TextInputFocus& focus = engine_->text_focus();
    if (command) {
        switch (k) {
            case SDLK_a:
                return engine_->edit_key(EditKey::kSelectAll, false);
            case SDLK_c:
            case SDLK_x: {
                const auto text = k == SDLK_c ? focus.copy() : focus.cut();
                // An empty or missing selection leaves the clipboard as it was, and the key still
                // counts as used.
                if (text && !text->empty()) SDL_SetClipboardText(text->c_str());
                return true;
            }
            case SDLK_v: {
                if (SDL_HasClipboardText() != SDL_TRUE) return true;
                // SDL hands over the ownership of this text, so it is released with SDL_free once
                // the engine has taken it in.
                char* clip = SDL_GetClipboardText();
                if (clip != nullptr) {
                    engine_->text_input(clip);
                    SDL_free(clip);
                }
                return true;
            }
            // Other keys held with Ctrl or GUI go on to the switch below, so Ctrl+Left still moves
            // the caret as Left does.
            default:
                break;
        }
    }
    switch (k) {
        case SDLK_BACKSPACE:
            return engine_->edit_key(EditKey::kBackspace, shift);
        case SDLK_DELETE:
            return engine_->edit_key(EditKey::kDelete, shift);
        case SDLK_LEFT:
            return engine_->edit_key(EditKey::kLeft, shift);
        case SDLK_RIGHT:
            return engine_->edit_key(EditKey::kRight, shift);
        case SDLK_UP:
            return engine_->edit_key(EditKey::kUp, shift);
        case SDLK_DOWN:
            return engine_->edit_key(EditKey::kDown, shift);
        case SDLK_HOME:
            return engine_->edit_key(EditKey::kHome, shift);
        case SDLK_END:
            return engine_->edit_key(EditKey::kEnd, shift);
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return engine_->edit_key(EditKey::kEnter, shift);
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            focus.blur();
            return true;
        default:
            return false;
    }
}

void WindowBackend::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            // The exit event goes out first, because once the exit is requested the loops stop and
            // no later event is handled.
            engine_->system_event({SystemEventType::kApplicationExit});
            engine_->request_exit();
            break;
        case SDL_MOUSEBUTTONDOWN:
            // The left button alone acts as a finger. `mouse_down_` ties a press to its moves and
            // release, so hovering makes no touches and a release without a press is ignored.
            if (e.button.button == SDL_BUTTON_LEFT) {
                mouse_down_ = true;
                mouse_touch(TouchPhase::kBegan, e.button.x, e.button.y);
            }
            break;
        case SDL_MOUSEMOTION:
            if (mouse_down_) mouse_touch(TouchPhase::kMoved, e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && mouse_down_) {
                mouse_down_ = false;
                mouse_touch(TouchPhase::kEnded, e.button.x, e.button.y);
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const ContentArea& a = engine_->content();
            // SDL gives finger positions as fractions of the window, not in units or pixels: 0.25
            // across 1080 pixels is pixel 270. That is why no window size is needed here, unlike
            // for the mouse.
            const float px = e.tfinger.x * static_cast<float>(engine_->config().pixel_width);
            const float py = e.tfinger.y * static_cast<float>(engine_->config().pixel_height);
            const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::kBegan
                                     : e.type == SDL_FINGERUP ? TouchPhase::kEnded
                                                              : TouchPhase::kMoved;
            // Finger ids are offset so they never meet the mouse's touch id 0.
            engine_->touch({static_cast<std::int64_t>(e.tfinger.fingerId) + 1, phase,
                            a.to_content_x(px), a.to_content_y(py), a.to_content_x(px),
                            a.to_content_y(py)});
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const SDL_Keycode k = e.key.keysym.sym;
            // While a field is edited, Backspace edits and Escape or back only end the editing.
            if (engine_->text_focus().active()) {
                // Releases, and keys `edit_key` has no use for, stop here too; none of them goes
                // on to `engine_->key`.
                if (e.type == SDL_KEYDOWN) edit_key(e.key);
                break;
            }
            if (const char* name = key_name(k)) {
                engine_->key({name,
                              e.type == SDL_KEYDOWN ? KeyEvent::Phase::kDown : KeyEvent::Phase::kUp,
                              e.key.repeat != 0});
            }
            break;
        }
        case SDL_TEXTINPUT:
            // Typed characters come this way, already composed by the input method, so `edit_key`
            // deals only with keys that type nothing.
            engine_->text_input(e.text.text);
            break;
        case SDL_APP_LOWMEMORY:
            engine_->memory_warning({});
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            engine_->system_event({SystemEventType::kApplicationSuspend});
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            engine_->system_event({SystemEventType::kApplicationResume});
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                    // The flag pairs each suspend with one resume: a second minimise event sends
                    // nothing, and maximising a window that was never minimised only forces a
                    // redraw.
                    if (!minimised_) {
                        minimised_ = true;
                        engine_->system_event({SystemEventType::kApplicationSuspend});
                    }
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    if (minimised_) {
                        minimised_ = false;
                        engine_->system_event({SystemEventType::kApplicationResume});
                    }
                    force_draw_ = true;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    follow_window_size();
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    force_draw_ = true;
                    break;
                default:
                    break;
            }
            break;
        default:
            break;  // The wake event needs nothing but the pump that follows.
    }
}

void WindowBackend::follow_window_size() {
    // A software canvas takes the window's new surface first. The output is in pixels, which
    // differ from window units on dense screens.
    canvas_->follow_window();
    int pw = 0, ph = 0;
    output_size(pw, ph);
    // The output size is 0 by 0 when the canvas has no renderer; the engine then keeps its last
    // size.
    if (pw > 0 && ph > 0) engine_->resize(pw, ph);
    force_draw_ = true;
}

bool WindowBackend::resize(int pixel_width, int pixel_height) {
    if (!ok()) return false;
    int ww = 1, wh = 1, pw = 1, ph = 1;
    SDL_GetWindowSize(window_.get(), &ww, &wh);
    output_size(pw, ph);
    // The request is in pixels but SDL sizes windows in units. With 400 units over 800 pixels `kx`
    // is 0.5, so 1000 pixels ask for 500 units.
    const double kx = static_cast<double>(ww) / std::max(1, pw);
    const double ky = static_cast<double>(wh) / std::max(1, ph);
    const int new_w = static_cast<int>(std::lround(pixel_width * kx));
    const int new_h = static_cast<int>(std::lround(pixel_height * ky));
    SDL_SetWindowSize(window_.get(), new_w, new_h);
    // A window that now reaches past its display's edges goes back to the middle of it.
    SDL_Rect usable{};
    int wx = 0, wy = 0;
    SDL_GetWindowPosition(window_.get(), &wx, &wy);
    const int display = SDL_GetWindowDisplayIndex(window_.get());
    if (display >= 0 && SDL_GetDisplayUsableBounds(display, &usable) == 0 &&
        (wx < usable.x || wy < usable.y || wx + new_w > usable.x + usable.w ||
         wy + new_h > usable.y + usable.h)) {
        // SDL reads the display's index from the low bits of this value, so the window is centred
        // on the display it is on rather than on the first one.
        const auto centred =
            static_cast<int>(SDL_WINDOWPOS_CENTERED_MASK | static_cast<unsigned>(display));
        SDL_SetWindowPosition(window_.get(), centred, centred);
    }
    const auto there = [&] {
        return engine_->config().pixel_width == pixel_width &&
               engine_->config().pixel_height == pixel_height;
    };
    constexpr double kLongestWaitMs = 1000;
    constexpr double kStepMs = 20;
    // At most 50 turns of 20 ms. Each runs the real loop, since a size event must pass through
    // `handle` before the engine's size can change.
    for (double waited = 0; !there() && waited < kLongestWaitMs; waited += kStepMs) {
        advance(kStepMs);
        // Some window systems resize without telling; the renderer knows all the same.
        if (!there()) follow_window_size();
    }
    // One more turn gives the new size a chance to be painted before the caller goes on, for
    // example to take a screenshot.
    advance(0);
    return there();
}

void WindowBackend::frame(double now_ms) {
    // At most one frame a tick: events that come faster (a mouse reports 125 to 1000 moves a
    // second) are all handled, and the screen shows where they got to at the next tick.
    if (!force_draw_ && now_ms < next_frame_ms_) {
        // Timers still run on time between ticks. With ticks 33.3 ms apart, a frame presented at
        // 100 puts the next at 133.3: a turn at 120 steps the clock and leaves the painting, and
        // `frame_pending_` makes the wait end at the tick.
        engine_->step(now_ms);
        frame_pending_ = true;
        return;
    }
    frame_pending_ = false;
    if (canvas_->follow_window()) {
        // A new window surface: the screen is laid out for its size and painted whole.
        int pw = 0, ph = 0;
        output_size(pw, ph);
        if (pw > 0 && ph > 0) engine_->resize(pw, ph);
        force_draw_ = true;
    }
    if (!canvas_->ok()) return;
    // While minimised the engine gets no painter, but its clock goes on. When it reports nothing
    // painted, `force_draw_` is left set, so a forced redraw is not lost but waits for a later
    // turn.
    if (!engine_->frame(now_ms, minimised_ ? nullptr : &canvas_->painter(), force_draw_)) return;
    canvas_->present(force_draw_);
    next_frame_ms_ = now_ms + kFrameIntervalMs;
    force_draw_ = false;
    ++frames_presented_;
    // Counted in presented frames, so turns that painted nothing do not bring the end nearer.
    if (options_.exit_after_frames > 0 && frames_presented_ >= options_.exit_after_frames) {
        engine_->request_exit();
    }
}

void WindowBackend::output_size(int& width, int& height) const {
    canvas_->output_size(width, height);
}

double WindowBackend::now_ms() const {
    return static_cast<double>(SDL_GetTicks64() - start_ticks_);
}

void WindowBackend::start() {
    if (started_) return;
    started_ = true;
    engine_->system_event({SystemEventType::kApplicationStart});
}

void WindowBackend::wait_and_handle(std::optional<double> deadline_ms) {
    // Sleep until the next event, or until the clock has work due (or the deadline comes).
    std::optional<double> due = engine_->scheduler().next_due();
    if (deadline_ms && (!due || *deadline_ms < *due)) due = deadline_ms;
    // A change that came before the frame's tick is drawn at the tick.
    if (frame_pending_) due = due ? std::min(*due, next_frame_ms_) : next_frame_ms_;
    SDL_Event e;
    bool got = false;
    if (due) {
        // Rounded up, because a wait cut to whole milliseconds would end just before the work is
        // due: 13.4 ms left waits 14, not 13. Overdue work gives 0, which only polls.
        const double wait = std::max(0.0, *due - now_ms());
        got = SDL_WaitEventTimeout(&e, static_cast<int>(std::ceil(wait))) != 0;
    } else {
        got = SDL_WaitEvent(&e) != 0;
    }
    // On a timeout there is nothing to handle; the caller's next `frame` moves the clock and runs
    // what was due.
    if (!got) return;
    // Timers due by now run before the event, as they would have had the event come later.
    engine_->step(now_ms());
    handle(e);
    while (!engine_->exit_requested() && SDL_PollEvent(&e) != 0) handle(e);
    check_screen_keyboard();
}

void WindowBackend::run() {
    if (!ok()) return;
    start();
    while (!engine_->exit_requested()) {
        frame(now_ms());
        // A timer or the frame limit may have asked for the exit during `frame`; waiting now could
        // sleep with no event to end it.
        if (engine_->exit_requested()) break;
        wait_and_handle(std::nullopt);
    }
}

void WindowBackend::advance(double ms) {
    const double deadline = now_ms() + std::max(0.0, ms);
    while (!engine_->exit_requested()) {
        frame(now_ms());
        // The test comes after the frame, so `advance(0)` still runs one turn, without waiting and
        // without taking events.
        if (engine_->exit_requested() || now_ms() >= deadline) break;
        wait_and_handle(deadline);
    }
}

bool WindowBackend::shot(const std::string& path) {
    if (!ok()) return false;
    // Paint now and read the picture back before presenting it: after a present the back
    // buffer's content is undefined.
    engine_->step(now_ms());
    // A surface replaced since the last frame is taken up first, so that the picture has the
    // window's present size.
    if (canvas_->follow_window()) {
        int pw = 0, ph = 0;
        output_size(pw, ph);
        if (pw > 0 && ph > 0) engine_->resize(pw, ph);
    }
    if (!canvas_->ok()) return false;
    engine_->draw_if_changed(canvas_->painter(), true);
    int w = 0;
    int h = 0;
    output_size(w, h);
    if (w <= 0 || h <= 0) return false;
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) return false;
    const bool read = canvas_->read(surface.get());
    // The painted frame is shown even when reading it failed, so the window does not fall behind
    // what the painter has drawn.
    canvas_->present(true);
    return read && save_png(*surface, path).ok();
}

void WindowBackend::run_script(std::istream& script, std::ostream& out, std::ostream& err) {
    if (!ok()) return;
    start();
    // The first frame is run before the first line, so a script starts from a laid-out screen.
    advance(0);
    ScriptRunner runner(*engine_, *this, out, err);
    std::string line;
    bool go_on = true;
    while (!engine_->exit_requested() && std::getline(script, line)) {
        if (!runner.run_line(line)) {
            go_on = false;
            break;
        }
    }
    // `run` calls `start` again, which does nothing the second time, so the application-start
    // event is not repeated.
    if (go_on && !engine_->exit_requested()) run();
}

}  // namespace lumenta
