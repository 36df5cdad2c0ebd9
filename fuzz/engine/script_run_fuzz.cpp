// Control scripts are executed, not only parsed: any bytes read as a script run against a live
// engine (touches, drags, waits, typed text, keys, new screen sizes, dumps) must end without a
// crash, an endless loop or undefined behaviour, with numbers of any size.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "base/memory_file_system.h"
#include "engine/app/engine.h"
#include "engine/device/fake_device.h"
#include "engine/display/shapes.h"
#include "engine/script/script_runner.h"

namespace {

// Lets time pass on the engine's clock and gives the screen new sizes; screenshots are never
// written.
class Host final : public lumenta::ScriptHost {
  public:
    explicit Host(lumenta::Engine& engine) : engine_(&engine) {}
    void advance(double ms) override { engine_->step(engine_->scheduler().now() + ms); }
    bool shot(const std::string&) override { return false; }
    bool resize(int pixel_width, int pixel_height) override {
        engine_->resize(pixel_width, pixel_height);
        return true;
    }

  private:
    lumenta::Engine* engine_;
};

// A scene with something to hit, find by id and drag across.
class Board final : public lumenta::Scene {
  public:
    void create(lumenta::Group& view, const lumenta::SceneParams&) override {
        auto* tile = view.add(std::make_unique<lumenta::Rectangle>(40, 40));
        tile->id = "tile";
        tile->x = 100;
        tile->y = 100;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lumenta::FakeDevice device;
    lumenta::RecordingSoundPlayer sound;
    lumenta::FixedTextEngine text;
    lumenta::MemoryFileSystem files;
    std::ostringstream log;
    lumenta::AssetCatalog assets{files, "/res", log};
    lumenta::Engine engine{lumenta::EngineConfig{},
                           lumenta::Engine::Services{device, sound, text, assets, log}};
    engine.scenes().register_scene("board", [] { return std::make_unique<Board>(); });
    engine.scenes().goto_scene("board", lumenta::SceneEffect::none());
    Host host(engine);
    std::ostringstream out, err;
    lumenta::ScriptRunner runner(engine, host, out, err);
    std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
    (void)runner.run(script);
    return 0;
}
