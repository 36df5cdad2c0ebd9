#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/device/fake_device.h"
#include "engine/script/script_runner.h"
#include "net/fake_http_client.h"
#include "services/platform/fake_platform_services.h"
#include "shell/app.h"
#include "support/replacing_file_system.h"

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

// Where a test that draws screens for people to look at writes them: the folder the environment
// variable `env_name` names, when set, else `fallback` (so that the drawing is still exercised).
// The folder is made if need be.
std::filesystem::path screens_dir(const char* env_name, const TempDir& fallback);

// How a test wants the app before it starts.
struct AppSetup {
    int pixel_width = 720;
    int pixel_height = 1280;
    // The documents folder; empty for a temporary one removed with the harness.
    std::string docs;
    // Saved data written to "savedData.json" before the start; null writes nothing.
    nlohmann::json saved;
    // `--set NAME=VALUE` assignments.
    std::vector<std::string> settings;
    // Facts of the fake device.
    bool system_dark = false;
    std::optional<bool> reachable = true;
    int api_level = 0;
    // Open the puzzle editor after the start, as `--editor` does.
    bool editor = false;
    // The game's own server, started by the app as a player's run starts it. Off by default:
    // without it (and without a configured address) the backend is never reached, and the
    // start-up goes on as it does with a backend that never answers.
    bool embedded_backend = false;
    // A FakeHttpClient (see `http()`) instead of the real client.
    bool fake_http = false;
    // The fake device's operating system ("desktop", "android", "ios"), installer and
    // simulator flag, which pick the platform value.
    std::string os;
    std::string installer;
    bool simulator = false;
    // Outside platform services (fakes); none by default, as on the desktop.
    OutsideServices outside{};
};

// Runs the whole app headless on the virtual clock, as `lumenta --headless` does, and drives it
// with script lines. The device is a fake and the files are the disk with replaceable shipped
// files; the test may set both up before `start`. Every app-level test harness is this one,
// perhaps with a few lines of its own around it.
class AppHarness final {
  public:
    explicit AppHarness(AppSetup setup);
    explicit AppHarness(int pixel_width = 720, int pixel_height = 1280, std::string docs = {});

    FakeDevice& device() { return *device_; }
    // The files of the run; change `replaced` at any time.
    ReplacingFileSystem& files() { return *files_; }
    App& app() { return *app_; }
    Engine& engine() { return app_->engine(); }
    Globals& utils() { return app_->utils(); }
    // The fake HTTP client; null unless the setup asked for it.
    FakeHttpClient* http() { return http_; }
    // The crash reporter every harness run gets: it keeps what it is told.
    FakeCrashReporter& crash_reporter() { return crash_reporter_; }
    const std::filesystem::path& docs() const { return docs_; }

    // Launches the start-up and sends the application-start event.
    void start();
    // Runs one script line ("wait 100", "tap 10 20", ...).
    void run(const std::string& line);
    // Taps the object with this id and lets `ms` pass.
    void tap(const std::string& id, int ms = 600);
    // The dump of the screen now, its scene state and its overlay state.
    nlohmann::json dump();
    nlohmann::json state() { return dump()["state"]; }
    nlohmann::json overlay() { return dump()["overlayState"]; }
    // What the script printed on its error stream, and what the app logged.
    std::string errors() const { return err_.str(); }
    std::string log() const { return log_.str(); }

  private:
    std::unique_ptr<TempDir> temp_;
    std::filesystem::path docs_;
    FakeDevice* device_ = nullptr;
    ReplacingFileSystem* files_ = nullptr;
    FakeHttpClient* http_ = nullptr;
    std::ostringstream out_;
    std::ostringstream err_;
    std::ostringstream log_;
    FakeCrashReporter crash_reporter_;
    std::unique_ptr<App> app_;
    std::unique_ptr<ScriptRunner> runner_;
};

}  // namespace lumenta::testing
