// The desktop window's keyboard while a text field has the focus: Backspace edits instead of
// going back, Escape takes the keyboard away, and the platform's text input follows the focus.
// Runs on SDL's dummy video driver, so it needs no display.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "engine/app/engine.h"
#include "engine/device/fake_device.h"
#include "engine/display/shapes.h"
#include "engine/sdl/png_codec.h"
#include "engine/sdl/window_backend.h"
#include "engine/widgets/text_field.h"

namespace lumenta {
namespace {

// Returns an empty string when the file can't be opened, so a shot that was never written shows up
// as a failed decode_png in the test.
std::string read_shot(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Queues one key event. There is no parameter for the repeat flag, which is why the second test
// builds its held key by hand.
void push_key(Uint32 type, SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = type;
    // In SDL's event union the type field of the key struct lies over e.type, so both names must
    // carry the same value.
    e.key.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    // SDL copies the event into its queue, so the local may go away. The event then waits there
    // until window.run() takes it out.
    SDL_PushEvent(&e);
}

void press(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    push_key(SDL_KEYDOWN, key, mod);
    push_key(SDL_KEYUP, key, mod);
}

// An engine on SDL's dummy video driver with the real text engine, at 360x640.
struct WindowRig {
    // This body runs after the members below have been built, but before a test creates its
    // WindowBackend. SDL reads the variable when its video part starts, so it must be set by then.
    // The last argument makes it replace a value already in the environment.
    WindowRig() { setenv("SDL_VIDEODRIVER", "dummy", 1); }
    static EngineConfig config_at_phone_size() {
        EngineConfig c;
        c.resources = LUMENTA_RESOURCE_DIR;
        c.pixel_width = 360;
        c.pixel_height = 640;
        return c;
    }
    // Members are built in the order they are declared. The text engine and the catalog use files,
    // config.resources and log, and the engine is given nearly all of them, so it has to stay
    // last. That also makes it the first to be destroyed.
    FakeDevice device;
    RecordingSoundPlayer sound;
    EngineConfig config = config_at_phone_size();
    DiskFileSystem files;
    std::ostringstream log;
    SdlTextEngine text{files, config.resources, "fonts/ui-regular.ttf", "fonts/ui-bold.ttf", log};
    AssetCatalog assets{files, config.resources, log};
    Engine engine{config, Engine::Services{device, sound, text, assets, log}};
};

TEST(WindowKeys, BackspaceEditsWhileAFieldHasTheFocusAndGoesBackOtherwise) {
    WindowRig rig;
    Engine& engine = rig.engine;
    SdlTextEngine& text = rig.text;
    DiskFileSystem& files = rig.files;
    std::vector<std::string> keys;
    engine.set_key_handler([&](const KeyEvent& e) {
        // Recording only the down phase gives one entry for each press.
        if (e.phase == KeyEvent::Phase::kDown) keys.push_back(e.key);
        return true;
    });
    TextField::Options options;
    // The root group takes ownership, and field is a plain pointer that is good only while the
    // node lives.
    auto* field = engine.stage().root().add(std::make_unique<TextField>(
        TextField::Services{engine.text(), engine.scheduler(), engine.text_focus()}, options));

    WindowBackend::Options w;
    w.software_renderer = true;
    WindowBackend window(engine, text, files, w);
    // The assertion ends the test here on failure, because everything below needs a working
    // window.
    ASSERT_TRUE(window.ok());
    // SDL 2 commonly switches text input on by itself when video starts on a desktop, so finding
    // it off means more than that nobody asked for it.
    EXPECT_FALSE(SDL_IsTextInputActive()) << "no input method while nothing is edited";
    // The change is checked before run() is called, so the input state has to follow the focus at
    // once and not on the next frame.
    field->focus();
    EXPECT_TRUE(SDL_IsTextInputActive());
    // The text goes straight to the engine and not through an SDL event. It leaves the caret at 4,
    // after the "d".
    engine.text_input("abcd");

    // Backspace leaves "abc" with the caret at 3. Shift+Left selects the "c" and Delete removes
    // it, which gives "ab". Home moves the caret to 0, Ctrl+A selects both letters and Right
    // collapses the selection to its end, at 2. Escape then drops the focus without reaching the
    // key handler, so the last Backspace arrives there as "back".
    press(SDLK_BACKSPACE);
    press(SDLK_LEFT, KMOD_LSHIFT);
    press(SDLK_DELETE);
    press(SDLK_HOME);
    press(SDLK_a, KMOD_LCTRL);
    press(SDLK_RIGHT);
    press(SDLK_ESCAPE);
    press(SDLK_BACKSPACE);
    // The quit event goes in last, since events are handled in order and nothing else here would
    // end run().
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    window.run();

    EXPECT_EQ(field->text(), "ab");
    EXPECT_EQ(field->model().caret(), 2U);
    EXPECT_FALSE(engine.text_focus().active());
    EXPECT_FALSE(SDL_IsTextInputActive());
    EXPECT_EQ(keys, (std::vector<std::string>{"back"})) << "only the Backspace after Escape";
}

TEST(WindowKeys, TheGamesKeysArriveByNameWithTheirRepeats) {
    WindowRig rig;
    std::vector<std::string> keys;
    rig.engine.set_key_handler([&](const KeyEvent& e) {
        // Each entry spells out name, phase and repeat, so a held arrow reads "down down again".
        keys.push_back(e.key + (e.phase == KeyEvent::Phase::kDown ? " down" : " up") +
                       (e.repeat ? " again" : ""));
        return true;
    });
    WindowBackend::Options w;
    w.software_renderer = true;
    WindowBackend window(rig.engine, rig.text, rig.files, w);
    ASSERT_TRUE(window.ok());
    // These keys go down and are not released, so each should add a single entry. No field has the
    // focus here, so Escape and Backspace reach the handler too.
    for (const SDL_Keycode k : {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN, SDLK_RETURN,
                                SDLK_KP_ENTER, SDLK_SPACE, SDLK_ESCAPE, SDLK_BACKSPACE}) {
        push_key(SDL_KEYDOWN, k);
    }
    SDL_Event held{};
    held.type = SDL_KEYDOWN;
    held.key.type = SDL_KEYDOWN;
    held.key.state = SDL_PRESSED;
    // A non-zero repeat is how SDL marks the events of a key that is being held.
    held.key.repeat = 1;
    held.key.keysym.sym = SDLK_DOWN;
    SDL_PushEvent(&held);
    push_key(SDL_KEYUP, SDLK_DOWN);
    press(SDLK_a);  // a key the game does not use
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    window.run();
    // Nine downs, one repeat and one release make eleven entries. Both Enter keys share one name,
    // and the press of "a" adds nothing.
    EXPECT_EQ(keys,
              (std::vector<std::string>{"left down", "right down", "up down", "down down",
                                        "enter down", "enter down", "space down", "escape down",
                                        "back down", "down down again", "down up"}));
}

TEST(WindowScript, AScriptPlaysInTheWindowAndItsShotIsWhatTheRendererDrew) {
    WindowRig rig;
    Engine& engine = rig.engine;
    SdlTextEngine& text = rig.text;
    DiskFileSystem& files = rig.files;
    // A red square over the top left quarter that counts its taps and turns blue on the first.
    auto* square = engine.stage().root().add(std::make_unique<Rectangle>(160, 284));
    // With the anchors at 0 the position means the top left corner and not the centre.
    square->anchor_x = square->anchor_y = 0;
    square->fill = Color{1, 0, 0, 1};
    square->id = "square";
    int taps = 0;
    square->on_touch = [&](Node& n, const TouchEvent& e) {
        // The count goes up only for a touch that begins, as && stops before the increment
        // otherwise. A second tap would leave the colour alone but still fail the check on taps.
        if (e.phase == TouchPhase::kBegan && ++taps == 1) n.fill = Color{0, 0, 1, 1};
        return true;
    };
    int timer_ran = 0;
    // Due at 100 ms, inside the script's first wait of 150.
    engine.scheduler().after(100, [&] { ++timer_ran; });

    WindowBackend::Options w;
    w.software_renderer = true;
    WindowBackend window(engine, text, files, w);
    ASSERT_TRUE(window.ok());
    // The process id keeps test runs going on side by side from writing to the same file.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("lumenta-window-shot-" + std::to_string(::getpid()) + ".png"))
                                 .string();
    // The wait after the tap leaves time for a frame with the new colour before the shot is taken.
    // The long wait after quit must not be reached, or the test would take ten seconds more.
    std::istringstream script("wait 150\ntap-id square\nwait 40\nshot " + path +
                              "\ndump\nquit\nwait 10000\n");
    std::ostringstream out;
    std::ostringstream err;
    window.run_script(script, out, err);

    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(timer_ran, 1) << "the wait ran the real clock";
    EXPECT_EQ(taps, 1);
    EXPECT_NE(out.str().find("\"square\""), std::string::npos) << "the dump line";
    SurfacePtr picture;
    const Status read = decode_png(read_shot(path), picture);
    ASSERT_TRUE(read.ok()) << read.message();
    std::filesystem::remove(path);
    // RGBA32 means the bytes red, green, blue, alpha in memory on any byte order, so px[0] is red
    // and px[2] is blue.
    SurfacePtr rgb(SDL_ConvertSurfaceFormat(picture.get(), SDL_PIXELFORMAT_RGBA32, 0));
    ASSERT_NE(rgb, nullptr);
    // This is the middle of the square, which covers half of each side. At 360x640 it is column 90
    // of row 160. The pitch is in bytes and may include padding, so rows are stepped with it and
    // not with the width.
    const auto* px =
        static_cast<const Uint8*>(rgb->pixels) + (rgb->h / 4) * rgb->pitch + (rgb->w / 4) * 4;
    EXPECT_LT(px[0], 40) << "red gone";
    EXPECT_GT(px[2], 200) << "blue, as drawn after the tap";
}

TEST(WindowScript, AResizeLineResizesTheWindowAndTheContentAreaFollows) {
    WindowRig rig;
    WindowBackend::Options w;
    w.software_renderer = true;
    WindowBackend window(rig.engine, rig.text, rig.files, w);
    ASSERT_TRUE(window.ok());
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("lumenta-window-resize-" + std::to_string(::getpid()) + ".png"))
                                 .string();
    // No wait stands between the two lines, so the shot itself has to come out at the new size.
    std::istringstream script("resize 640 360\nshot " + path + "\nquit\n");
    std::ostringstream out;
    std::ostringstream err;
    window.run_script(script, out, err);

    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(rig.engine.config().pixel_width, 640);
    EXPECT_EQ(rig.engine.config().pixel_height, 360);
    EXPECT_EQ(rig.engine.content().form(), ScreenForm::kLandscape);
    // The content area has its own units: 854 of them span the 640 pixels.
    EXPECT_EQ(rig.engine.content().width, 854);
    SurfacePtr picture;
    const Status read = decode_png(read_shot(path), picture);
    ASSERT_TRUE(read.ok()) << read.message();
    std::filesystem::remove(path);
    EXPECT_EQ(picture->w, 640) << "the painter draws on the window as it is now";
    EXPECT_EQ(picture->h, 360);
}

TEST(SdlText, CharactersTheFontLacksAreSetInAFallbackFont) {
    DiskFileSystem files;
    std::ostringstream log;
    SdlTextEngine text(files, LUMENTA_RESOURCE_DIR, "fonts/ui-regular.ttf", "fonts/ui-bold.ttf",
                       log);
    const TextStyle style{"", 20, false, TextAlign::kLeft, 0};
    // Shows that covers() can say no, which gives the positive answers below their weight.
    EXPECT_FALSE(text.covers(style, "\xEF\xBF\xBF")) << "no font has this one";
    for (const char* sample : {"\xE4\xBD\xA0\xE5\xA5\xBD",                      // Chinese
                               "\xE3\x81\x93\xE3\x82\x93",                      // Japanese
                               "\xF0\x9F\x98\x80\xF0\x9F\x91\x8D\xE2\x9C\x93",  // emoji
                               "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7"}) {   // Arabic
        SCOPED_TRACE(sample);
        // The Latin start and the sample share one string, so a single call has to deal with both.
        const std::string mixed = std::string("Hola ") + sample;
        EXPECT_TRUE(text.covers(style, mixed));
        // A wider result shows that the sample takes up room of its own and is not dropped.
        EXPECT_GT(text.measure(style, mixed).width, text.measure(style, "Hola ").width);
        EXPECT_NE(text.render(style, mixed), nullptr);
    }
    EXPECT_EQ(log.str(), "") << "every fallback font opened";
}

}  // namespace
}  // namespace lumenta
