#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/device/fake_device.h"
#include "shell/app.h"

namespace lumenta::testing {

// A temporary folder that is removed with its content at the end of the test.
class TempDir final {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Runs the whole app headless on the virtual clock, as `lumenta --headless` does, and drives it
// with script lines. The device is a fake the test can set up before `start`.
class AppHarness final {
  public:
    explicit AppHarness(int pixel_width = 720, int pixel_height = 1280, std::string docs = {});

    FakeDevice& device() { return *device_; }
    App& app() { return *app_; }
    Engine& engine() { return app_->engine(); }
    Globals& utils() { return app_->utils(); }
    const std::filesystem::path& docs() const { return docs_; }

    // Launches the start-up and sends the application-start event.
    void start();
    // Runs one script line ("wait 100", "tap 10 20", ...).
    void run(const std::string& line);
    // The dump of the screen now.
    nlohmann::json dump();
    // What the script printed on its error stream.
    std::string errors() const { return err_.str(); }
    std::string log() const { return log_.str(); }

  private:
    std::unique_ptr<TempDir> temp_;
    std::filesystem::path docs_;
    FakeDevice* device_ = nullptr;
    std::ostringstream out_;
    std::ostringstream err_;
    std::ostringstream log_;
    std::unique_ptr<App> app_;
    std::unique_ptr<ScriptRunner> runner_;
};

}  // namespace lumenta::testing
