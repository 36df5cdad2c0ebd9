#include "menu/menu_app.h"

#include <fstream>

namespace lumenta::testing {

Status ReplacingFileSystem::read(const std::filesystem::path& path, std::string& out) {
    const auto it = replaced.find(path.filename().string());
    if (it == replaced.end()) return disk_.read(path, out);
    if (!it->second) return Status::NotFound(path.string());
    out = *it->second;
    return Status::Ok();
}

bool ReplacingFileSystem::exists(const std::filesystem::path& path) {
    const auto it = replaced.find(path.filename().string());
    if (it == replaced.end()) return disk_.exists(path);
    return it->second.has_value();
}

MenuApp::MenuApp(Setup setup) {
    std::ofstream(docs_.path() / "savedData.json") << setup.saved.dump();
    CommandLine options;
    options.headless = true;
    options.width = 720;
    options.height = 1280;
    options.docs = docs_.path().string();
    options.resources = LUMENTA_RESOURCE_DIR;
    options.seed = 7;
    auto device = std::make_unique<FakeDevice>();
    device->dark = setup.system_dark;
    device->reachable = setup.reachable;
    device->api_level = setup.api_level;
    if (setup.api_level > 0) device->os_name = "android";
    device_ = device.get();
    auto files = std::make_unique<ReplacingFileSystem>();
    files_ = files.get();
    App::Overrides overrides;
    overrides.device = std::move(device);
    overrides.files = std::move(files);
    app_ = std::make_unique<App>(options, out_, log_, std::move(overrides));
    app_->start_headless();
    runner_ = std::make_unique<ScriptRunner>(app_->engine(), app_->script_host(), out_, err_);
    run("wait 2600");
}

void MenuApp::tap(const std::string& id, int ms) {
    run("tap-id " + id);
    run("wait " + std::to_string(ms));
}

}  // namespace lumenta::testing
