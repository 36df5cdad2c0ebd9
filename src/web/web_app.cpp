/*
 * Builds the browser game from the page's JSON settings and starts it. The settings are parsed
 * into a WebConfig, each bad field falling back on its own, and the WebApp constructor wires
 * files, settings, device, sound, engine, HTTP client, Globals and screens in that order, since
 * later parts take pointers or references to earlier ones. An unreadable or invalid settings file
 * ends construction early with ok_ still false, and start() then does nothing. The engine's
 * callbacks hold raw pointers to the HTTP client and Globals, so the destructor takes the parts
 * down in a set order.
 */
#include "web/web_app.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <ostream>

#include "base/bounded_json.h"
#include "engine/web/browser_device.h"
#include "engine/web/browser_sound_player.h"
#include "shell/build_info.h"
#include "shell/game_screens.h"

namespace lumenta {
namespace {

// Wall-clock seconds since the system clock's epoch, handed to Globals as its clock. The value can
// jump when the system time is changed, so it doesn't suit measuring durations.
std::uint64_t seconds_now() {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                          std::chrono::system_clock::now().time_since_epoch())
                                          .count());
}

}  // namespace

WebConfig WebConfig::parse(std::string_view json) {
    WebConfig c;
    nlohmann::json j;
    // Text that breaks these tighter limits, fails to parse or isn't an object yields the full set
    // of defaults rather than an error.
    if (!read_json(json, j, JsonLimits{4, 1U << 16U}).ok() || !j.is_object()) return c;
    const auto integer = [&](const char* name, int lo, int hi, int fallback) {
        const auto it = j.find(name);
        if (it == j.end() || !it->is_number()) return fallback;
        const double v = it->get<double>();
        // The range is checked on the double, before the cast, because converting an out-of-range
        // double to int is undefined. Values outside are replaced, not clamped: a width of 20000
        // becomes 0, while 800.7 is cut to 800.
        return v >= lo && v <= hi ? static_cast<int>(v) : fallback;
    };
    const auto text = [&](const char* name, const std::string& fallback) {
        const auto it = j.find(name);
        return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
    };
    // Only a JSON true switches a flag on; 1 or "true" counts as off.
    const auto flag = [&](const char* name) {
        const auto it = j.find(name);
        return it != j.end() && it->is_boolean() && it->get<bool>();
    };
    c.width = integer("width", 0, 16384, 0);
    c.height = integer("height", 0, 16384, 0);
    // The size counts only as a pair: 800 by 20000 first becomes 800 by 0, then 0 by 0.
    if (c.width == 0 || c.height == 0) c.width = c.height = 0;
    c.script = flag("script");
    // Below 9e15, which is under 2^53, a double holds each whole number exactly, so the seed
    // arrives unchanged. Otherwise it stays unset.
    if (const auto it = j.find("seed");
        it != j.end() && it->is_number() && it->get<double>() >= 0 && it->get<double>() < 9e15) {
        c.seed = static_cast<std::uint64_t>(it->get<double>());
    }
    c.backend_endpoint = text("backendEndpoint", "");
    c.language = text("language", "en");
    c.offline = flag("offline");
    c.storage_key = text("storageKey", "lumenta");
    return c;
}

WebApp::WebApp(const WebConfig& config, std::ostream& log)
    : config_(config),
      resources_(BuildInfo::source_resource_dir()),
      documents_("/documents"),
      storage_(config.storage_key) {
    files_ = std::make_unique<StoredFileSystem>(documents_, package_files_, storage_, log);
    std::string config_text;
    // Reading one byte past the default limit keeps an oversized file distinguishable from one
    // that just fits.
    if (const Status s = files_->read_prefix(resources_ / AppSettings::kFileName,
                                             JsonLimits{}.max_bytes + 1, config_text);
        !s.ok()) {
        log << "lumenta: cannot read " << AppSettings::kFileName << ": " << s.message() << '\n';
        return;
    }
    if (const Status s = AppSettings::parse(config_text, settings_); !s.ok()) {
        log << "lumenta: " << AppSettings::kFileName << ": " << s.message() << '\n';
        return;
    }
    // The page's address replaces the one from the settings file, and must do so before Globals is
    // given settings_.
    if (!config.backend_endpoint.empty()) {
        (void)settings_.set(std::string(Globals::kBackendEndpointSetting), config.backend_endpoint);
    }
    device_ = std::make_unique<BrowserDevice>(
        BrowserDevice::Options{BuildInfo::version(), config.language, config.offline});
    if (config.script) {
        sound_ = std::make_unique<RecordingSoundPlayer>();
    } else {
        sound_ = std::make_unique<BrowserSoundPlayer>(resources_.string());
    }
    EngineConfig engine_config;
    engine_config.resources = resources_;
    engine_config.documents = documents_;
    text_ = std::make_unique<CanvasTextEngine>(*files_, resources_, "fonts/ui-regular.ttf",
                                               "fonts/ui-bold.ttf", log);
    assets_ = std::make_unique<AssetCatalog>(*files_, resources_, log);
    engine_ = std::make_unique<Engine>(engine_config,
                                       Engine::Services{*device_, *sound_, *text_, *assets_, log});
    http_ = std::make_unique<FetchHttpClient>();
    // Replies are handed over from the engine's pump, between the loop's steps.
    engine_->add_pump([http = http_.get()] { http->deliver(); });
    backend_ =
        std::make_unique<BrowserBackend>(*engine_, *text_, BrowserBackend::Options{config.script});
    backend_->set_busy_check([http = http_.get()] { return http->busy(); });

    const ScreenContext screen = engine_->screen_context();
    utils_ = std::make_unique<Globals>(Globals::Deps{screen, resources_, documents_, *files_,
                                                     random_, settings_, log, config.seed,
                                                     seconds_now, http_.get()});
    // No server runs in a page: without a configured address the game plays offline.
    if (settings_.get(Globals::kBackendEndpointSetting).empty()) {
        utils_->set_backend_endpoint(std::nullopt);
    }
    engine_->add_state_section("account",
                               [utils = utils_.get()] { return utils->account_state(); });
    engine_->set_key_handler(
        [utils = utils_.get()](const KeyEvent& e) { return utils->onKeyEvent(e); });
    engine_->set_memory_warning_handler(
        [utils = utils_.get()](const MemoryWarning& w) { utils->onMemoryWaring(w); });
    vocabulary_ = std::make_unique<Vocabulary>(*files_, resources_);
    generator_ = std::make_unique<Generator>(random_, *vocabulary_);
    board_ = std::make_unique<BoardView>(screen.text, screen.stage.root());
    startup_ = std::make_unique<Startup>(*utils_, *engine_);
    register_scenes();
    // Set last, so ok() is true only when each part start() uses exists.
    ok_ = true;
}

// The backend goes first because its busy check points at the HTTP client. Globals stops its
// server work while that client still exists. After a failed construction utils_ is null, hence
// the check.
WebApp::~WebApp() {
    backend_.reset();
    if (utils_) utils_->stop_backend();
    http_.reset();
    engine_.reset();
}

void WebApp::register_scenes() {
    register_game_screens(
        engine_->scenes(), engine_->screen_context(),
        GameScreenDeps{*utils_, *board_, *generator_, *vocabulary_, *files_, documents_});
}

// launch() installs the system event handler and requests the splash before the backend begins to
// run frames.
void WebApp::start() {
    if (!ok_) return;
    startup_->launch();
    backend_->start();
}

}  // namespace lumenta
