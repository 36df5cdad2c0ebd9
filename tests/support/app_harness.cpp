/*
 * Builds the whole app for a test, over a fake device and a disk whose files can be replaced by
 * name. The constructor turns an AppSetup into command line options and overrides, gives the fakes
 * to the app and keeps plain pointers to them, so that a test can still change them. `start` has
 * to come before `run` and `tap`, because it makes the script runner they go through, while `dump`
 * asks the engine directly.
 */
#include "support/app_harness.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

namespace lumenta::testing {

// Looks up the bare file name, so a replacement holds in whatever folder the file is asked for. A
// name not in the map is read from disk, an entry without a value acts as a missing file, and an
// entry with text supplies that text.
Status ReplacingFileSystem::read(const std::filesystem::path& path, std::string& out) {
    const auto it = replaced.find(path.filename().string());
    if (it == replaced.end()) return disk_.read(path, out);
    if (!it->second) return Status::not_found(path.string());
    out = *it->second;
    return Status::success();
}

bool ReplacingFileSystem::exists(const std::filesystem::path& path) {
    const auto it = replaced.find(path.filename().string());
    if (it == replaced.end()) return disk_.exists(path);
    return it->second.has_value();
}

TempDir::TempDir() {
    std::random_device rd;
    // Two random numbers in the name keep test processes that run side by side out of each other's
    // folders.
    path_ = std::filesystem::temp_directory_path() /
            ("lumenta-test-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // With an error code `remove_all` reports a failed removal there instead of throwing, which
    // would end the program from a destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path screens_dir(const char* env_name, const TempDir& fallback) {
    const char* env = std::getenv(env_name);
    // A variable that is set but empty counts as not set.
    std::filesystem::path dir =
        env != nullptr && *env != '\0' ? std::filesystem::path(env) : fallback.path();
    std::filesystem::create_directories(dir);
    return dir;
}

namespace {

AppSetup sized(int pixel_width, int pixel_height, std::string docs) {
    AppSetup s;
    s.pixel_width = pixel_width;
    s.pixel_height = pixel_height;
    s.docs = std::move(docs);
    return s;
}

}  // namespace

AppHarness::AppHarness(int pixel_width, int pixel_height, std::string docs)
    : AppHarness(sized(pixel_width, pixel_height, std::move(docs))) {}

AppHarness::AppHarness(AppSetup setup) {
    // With a named folder `temp_` stays null and nothing is removed at the end, so a later harness
    // can open the same documents.
    if (setup.docs.empty()) {
        temp_ = std::make_unique<TempDir>();
        docs_ = temp_->path();
    } else {
        docs_ = setup.docs;
    }
    // Has to be on disk before the app is constructed below. The stream is a temporary and closes
    // at the end of its statement.
    if (!setup.saved.is_null()) {
        std::filesystem::create_directories(docs_);
        std::ofstream(docs_ / "savedData.json") << setup.saved.dump();
    }
    CommandLine options;
    options.headless = true;
    options.width = setup.pixel_width;
    options.height = setup.pixel_height;
    options.docs = docs_.string();
    options.resources = LUMENTA_RESOURCE_DIR;
    // A fixed seed, so that runs draw the same random numbers.
    options.seed = 7;
    options.settings = setup.settings;
    options.editor = setup.editor;
    auto device = std::make_unique<FakeDevice>();
    device->dark = setup.system_dark;
    device->reachable = setup.reachable;
    device->api_level = setup.api_level;
    if (setup.api_level > 0) device->os_name = "android";
    // Comes after the api_level rule so that an operating system named by the test wins over
    // "android".
    if (!setup.os.empty()) device->os_name = setup.os;
    device->installer_name = setup.installer;
    device->is_simulator = setup.simulator;
    // Taken before the move into the overrides, which leaves `device` null; the same goes for the
    // files and the HTTP client.
    device_ = device.get();
    auto files = std::make_unique<ReplacingFileSystem>();
    files_ = files.get();
    App::Overrides overrides;
    overrides.device = std::move(device);
    overrides.files = std::move(files);
    overrides.embedded_backend = setup.embedded_backend;
    // Lent by address, not handed over. The reporter and the streams are declared before `app_`,
    // so they are destroyed after it.
    overrides.crash_reporter = &crash_reporter_;
    overrides.outside = setup.outside;
    if (setup.fake_http) {
        auto http = std::make_unique<FakeHttpClient>();
        http_ = http.get();
        overrides.http = std::move(http);
    }
    app_ = std::make_unique<App>(options, out_, log_, std::move(overrides));
}

void AppHarness::start() {
    app_->start_headless();
    runner_ = std::make_unique<ScriptRunner>(app_->engine(), app_->script_host(), out_, err_);
}

void AppHarness::run(const std::string& line) {
    runner_->run_line(line);
}

void AppHarness::tap(const std::string& id, int ms) {
    run("tap-id " + id);
    run("wait " + std::to_string(ms));
}

nlohmann::json AppHarness::dump() {
    return app_->engine().dump();
}

}  // namespace lumenta::testing
