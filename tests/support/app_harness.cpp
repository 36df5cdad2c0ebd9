#include "support/app_harness.h"

#include <random>

namespace lumenta::testing {

TempDir::TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("lumenta-test-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

AppHarness::AppHarness(int pixel_width, int pixel_height, std::string docs) {
    if (docs.empty()) {
        temp_ = std::make_unique<TempDir>();
        docs_ = temp_->path();
    } else {
        docs_ = docs;
    }
    CommandLine options;
    options.headless = true;
    options.width = pixel_width;
    options.height = pixel_height;
    options.docs = docs_.string();
    options.resources = LUMENTA_RESOURCE_DIR;
    options.seed = 7;
    auto device = std::make_unique<FakeDevice>();
    device_ = device.get();
    App::Overrides overrides;
    overrides.device = std::move(device);
    app_ = std::make_unique<App>(options, out_, log_, std::move(overrides));
}

void AppHarness::start() {
    app_->start_headless();
    runner_ = std::make_unique<ScriptRunner>(app_->engine(), app_->script_host(), out_, err_);
}

void AppHarness::run(const std::string& line) {
    runner_->run_line(line);
}

nlohmann::json AppHarness::dump() {
    return app_->engine().dump();
}

}  // namespace lumenta::testing
