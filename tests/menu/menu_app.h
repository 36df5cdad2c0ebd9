#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

#include "base/file_system.h"
#include "engine/device/fake_device.h"
#include "engine/script/script_runner.h"
#include "shell/app.h"
#include "support/app_harness.h"

namespace lumenta::testing {

// The disk, except for files named in `replaced`: those read as the given text, or as missing
// when the text is none. Lets a test break one shipped file, such as "dc.json".
class ReplacingFileSystem final : public FileSystem {
  public:
    std::map<std::string, std::optional<std::string>> replaced;

    Status read(const std::filesystem::path& path, std::string& out) override;
    Status write_atomic(const std::filesystem::path& path, std::string_view data) override {
        return disk_.write_atomic(path, data);
    }
    Status rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        return disk_.rename(from, to);
    }
    bool exists(const std::filesystem::path& path) override;
    Status make_dirs(const std::filesystem::path& path) override { return disk_.make_dirs(path); }
    std::vector<std::string> list(const std::filesystem::path& dir) override {
        return disk_.list(dir);
    }

  private:
    DiskFileSystem disk_;
};

// The whole app headless, as AppHarness runs it, with saved data given up front and shipped
// files that a test can replace. Starts at the menu.
class MenuApp final {
  public:
    struct Setup {
        // The saved data to start from (written to "savedData.json" before the start).
        nlohmann::json saved = nlohmann::json::object();
        bool system_dark = false;
        std::optional<bool> reachable = true;
        int api_level = 0;
    };

    explicit MenuApp(Setup setup);
    MenuApp() : MenuApp(Setup{}) {}

    // The shipped files of the run; change `replaced` at any time.
    ReplacingFileSystem& files() { return *files_; }
    FakeDevice& device() { return *device_; }
    Engine& engine() { return app_->engine(); }
    Globals& utils() { return app_->utils(); }

    // Runs one script line.
    void run(const std::string& line) { runner_->run_line(line); }
    // Taps the object with this id and lets `ms` pass.
    void tap(const std::string& id, int ms = 600);
    nlohmann::json dump() { return app_->engine().dump(); }
    nlohmann::json state() { return dump()["state"]; }
    nlohmann::json overlay() { return dump()["overlayState"]; }
    std::string log() const { return log_.str(); }
    std::string errors() const { return err_.str(); }

  private:
    TempDir docs_;
    ReplacingFileSystem* files_ = nullptr;
    FakeDevice* device_ = nullptr;
    std::ostringstream out_;
    std::ostringstream err_;
    std::ostringstream log_;
    std::unique_ptr<App> app_;
    std::unique_ptr<ScriptRunner> runner_;
};

}  // namespace lumenta::testing
