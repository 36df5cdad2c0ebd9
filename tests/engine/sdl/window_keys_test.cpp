// The desktop window's keyboard while a text field has the focus: Backspace edits instead of
// going back, Escape takes the keyboard away, and the platform's text input follows the focus.
// Runs on SDL's dummy video driver, so it needs no display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "engine/app/engine.h"
#include "engine/device/fake_device.h"
#include "engine/sdl/window_backend.h"
#include "engine/widgets/text_field.h"

namespace lumenta {
namespace {

void push_key(Uint32 type, SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
}

void press(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    push_key(SDL_KEYDOWN, key, mod);
    push_key(SDL_KEYUP, key, mod);
}

TEST(WindowKeys, BackspaceEditsWhileAFieldHasTheFocusAndGoesBackOtherwise) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    FakeDevice device;
    RecordingSoundPlayer sound;
    EngineConfig config;
    config.resources = LUMENTA_RESOURCE_DIR;
    config.pixel_width = 360;
    config.pixel_height = 640;
    DiskFileSystem files;
    std::ostringstream log;
    SdlTextEngine text(files, config.resources, "fonts/ui-regular.ttf", "fonts/ui-bold.ttf", log);
    AssetCatalog assets(files, config.resources, log);
    Engine engine(config, Engine::Services{device, sound, text, assets, log});
    std::vector<std::string> keys;
    engine.set_key_handler([&](const KeyEvent& e) {
        if (e.phase == KeyEvent::Phase::kDown) keys.push_back(e.key);
        return true;
    });
    TextField::Options options;
    auto* field = engine.stage().root().add(std::make_unique<TextField>(
        TextField::Services{engine.text(), engine.scheduler(), engine.text_focus()}, options));

    WindowBackend::Options w;
    w.software_renderer = true;
    WindowBackend window(engine, text, files, w);
    ASSERT_TRUE(window.ok());
    EXPECT_FALSE(SDL_IsTextInputActive()) << "no input method while nothing is edited";
    field->focus();
    EXPECT_TRUE(SDL_IsTextInputActive());
    engine.text_input("abcd");

    press(SDLK_BACKSPACE);
    press(SDLK_LEFT, KMOD_LSHIFT);
    press(SDLK_DELETE);
    press(SDLK_HOME);
    press(SDLK_a, KMOD_LCTRL);
    press(SDLK_RIGHT);
    press(SDLK_ESCAPE);
    press(SDLK_BACKSPACE);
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

}  // namespace
}  // namespace lumenta
