#include "shell/app.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <thread>

#include "base/bounded_json.h"
#include "crash/crash_drill.h"
#include "crash/crash_uploader.h"
#include "crash/desktop_crash_reporter.h"
#include "editor/editor_scene.h"
#include "engine/sdl/desktop_device.h"
#include "engine/sdl/headless_backend.h"
#include "engine/sdl/mixer_sound_player.h"
#include "engine/sdl/sdl_text_engine.h"
#include "engine/sdl/window_backend.h"
#include "game/game_params.h"
#include "helpers/scene_names.h"
#include "net/curl/curl_http_client.h"
#include "protocol/crash_report_call.h"
#include "shell/build_info.h"
#include "shell/embedded_backend.h"
#include "shell/game_screens.h"

namespace lumenta {
namespace {

std::filesystem::path default_documents_dir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::filesystem::path(xdg) / BuildInfo::kAppName;
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / BuildInfo::kAppName;
    }
    return std::filesystem::current_path() / ".lumenta";
}

std::uint64_t seconds_now() {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                          std::chrono::system_clock::now().time_since_epoch())
                                          .count());
}

}  // namespace

App::App(const CommandLine& options, std::ostream& out, std::ostream& err, Overrides overrides)
    : options_(options), out_(&out), err_(&err) {
    resources_ = options.resources.empty() ? BuildInfo::source_resource_dir() : options.resources;
    documents_ =
        options.docs.empty() ? default_documents_dir() : std::filesystem::path(options.docs);
    files_ = overrides.files ? std::move(overrides.files) : std::make_unique<DiskFileSystem>();
    if (const Status s = files_->make_dirs(documents_); !s.ok()) {
        err << "lumenta: cannot use the documents directory: " << s.message() << '\n';
        return;
    }
    // Two games on one documents folder would save over each other: the second one stops here.
    documents_lock_ = FolderLock::take(documents_);
    if (documents_lock_->state() == FolderLock::State::kHeldElsewhere) {
        documents_busy_ = true;
        err << "lumenta: " << documents_lock_->message()
            << "; close the other game first, or give this one another --docs folder\n";
        return;
    }
    if (documents_lock_->owned()) {
        DiskFileSystem::remove_leftover_temporaries(documents_);
    } else {
        err << "lumenta: " << documents_lock_->message() << '\n';
    }
    install_crash_reporter(overrides.crash_handlers);

    std::string config_text;
    // Read at most one byte past the JSON bound, so a huge file is refused without being held.
    if (const Status s = files_->read_prefix(resources_ / AppSettings::kFileName,
                                             JsonLimits{}.max_bytes + 1, config_text);
        !s.ok()) {
        err << "lumenta: cannot read " << AppSettings::kFileName
            << " in the resources: " << s.message() << '\n';
        return;
    }
    if (const Status s = AppSettings::parse(config_text, settings_); !s.ok()) {
        err << "lumenta: " << AppSettings::kFileName << ": " << s.message() << '\n';
        return;
    }
    for (const std::string& assignment : options.settings) {
        if (const Status s = settings_.set_from_assignment(assignment); !s.ok()) {
            err << "lumenta: --set: " << s.message() << '\n';
            return;
        }
    }

    if (overrides.device) {
        device_ = std::move(overrides.device);
    } else {
        DesktopDevice::Options d;
        d.version = BuildInfo::version();
        d.dark_override = options.system_dark;
        // A headless run is the same on every machine: the desktop's colour scheme is not one
        // of its inputs (and asking for it would cost the start a process or two).
        if (options.headless && !d.dark_override) d.dark_override = false;
        d.offline = options.offline;
        d.simulator = options.simulator;
        device_ = std::make_unique<DesktopDevice>(d);
    }
    if (options.headless) {
        sound_ = std::make_unique<RecordingSoundPlayer>();
    } else {
        sound_ = std::make_unique<MixerSoundPlayer>(resources_, err);
    }

    EngineConfig config;
    config.resources = resources_;
    config.documents = documents_;
    config.pixel_width = options.width;
    config.pixel_height = options.height;
    text_ = std::make_unique<SdlTextEngine>(*files_, resources_, "fonts/ui-regular.ttf",
                                            "fonts/ui-bold.ttf", err);
    assets_ = std::make_unique<AssetCatalog>(*files_, resources_, err);
    engine_ = std::make_unique<Engine>(config,
                                       Engine::Services{*device_, *sound_, *text_, *assets_, err});

    // Network answers wake whichever loop runs the engine; the backend decides how.
    if (overrides.http) {
        http_ = std::move(overrides.http);
    } else {
        http_ = std::make_unique<CurlHttpClient>([engine = engine_.get()] { engine->wake(); });
    }
    engine_->add_pump([http = http_.get()] { http->deliver(); });

    const ScreenContext screen = engine_->screen_context();
    Globals::Deps hub{screen,    resources_, documents_,   *files_,     random_,
                      settings_, err,        options.seed, seconds_now, http_.get()};
    // Tests hand in a fake; the game reports through its own desktop reporter.
    hub.crash_reporter =
        overrides.crash_reporter != nullptr ? overrides.crash_reporter : crash_reporter_.get();
    hub.outside = overrides.outside;
    utils_ = std::make_unique<Globals>(std::move(hub));
    // With no backend address configured, the game brings its own: the server module on a
    // loopback port, started on a thread of its own once the first frame is out (see
    // start_embedded_backend); the start-up's backend step waits for its address.
    if (overrides.embedded_backend && settings_.get(Globals::kBackendEndpointSetting).empty()) {
        embedded_ = std::make_unique<EmbeddedBackend>(
            EmbeddedBackend::Options{documents_, settings_.get(Globals::kBackendTitleSetting), {}},
            [engine = engine_.get()] { engine->wake(); });
        engine_->add_pump([this] {
            start_embedded_backend();
            collect_embedded_backend();
        });
    }
    engine_->add_pump([this] { settle_network(); });
    arm_crash_upload();
    engine_->add_state_section("account",
                               [utils = utils_.get()] { return utils->account_state(); });
    engine_->add_state_section("services",
                               [utils = utils_.get()] { return utils->services_state(); });
    // The hub answers the back key and the low-memory warning from the first scene on.
    engine_->set_key_handler(
        [utils = utils_.get()](const KeyEvent& e) { return utils->onKeyEvent(e); });
    arm_crash_drill();
    engine_->set_memory_warning_handler(
        [utils = utils_.get()](const MemoryWarning& w) { utils->onMemoryWaring(w); });
    vocabulary_ = std::make_unique<Vocabulary>(*files_, resources_);
    generator_ = std::make_unique<Generator>(random_, *vocabulary_);
    board_ = std::make_unique<BoardView>(screen.text, screen.stage.root());
    startup_ = std::make_unique<Startup>(*utils_, *engine_);
    if (options.scene) startup_->set_first_scene(*options.scene, direct_scene_params(options));
    if (options.editor) startup_->set_first_scene(EditorScene::kName, {});
    register_scenes();
    ok_ = true;
}

App::~App() {
    // Scenes go before the services they use; the account's calls before the network; the
    // network before the engine it wakes.
    headless_.reset();
    if (utils_) utils_->stop_backend();
    http_.reset();
    // The game's own server stops while the rest goes; its member is destroyed last.
    if (embedded_) embedded_->begin_stop();
    engine_.reset();
}

void App::install_crash_reporter(bool handlers) {
    // Before the hub and its platform detection: a desktop run is "other" unless it plays the
    // development simulator.
    crash_reporter_ = std::make_unique<DesktopCrashReporter>(DesktopCrashReporter::Options{
        documents_, BuildInfo::version(),
        std::string(options_.simulator ? platform_text::kSimulator : platform_text::kOther)});
    if (!handlers) return;
    if (const Status s = crash_reporter_->install(); !s.ok()) {
        *err_ << "lumenta: crash reports are off: " << s.message() << '\n';
    }
}

void App::arm_crash_upload() {
    crash_uploader_ = std::make_unique<CrashUploader>(CrashUploader::Deps{
        documents_,
        [utils = utils_.get()](const nlohmann::json& body,
                               std::function<void(const HttpResponse&)> done) {
            BackendClient* client = utils->account().backEnd();
            if (client == nullptr) {
                done(HttpResponse::failure(HttpError::kRefused, "no backend"));
                return;
            }
            client->post_signed(crash_report_call::kPath, body, std::move(done));
        },
        *err_});
    // The reports of earlier runs go once the start-up's sign-in is over and went well.
    crash_upload_trigger_ =
        utils_->eventDispatcher().subscribe(AppEventName::kUtil, [this](const AppEvent& event) {
            if (!std::holds_alternative<InitReadyEvent>(event)) return;
            const BackendClient* client = utils_->account().backEnd();
            if (client == nullptr || !client->signed_in()) return;
            crash_uploader_->send_pending(utils_->childDirected() == SavedValue(1));
        });
}

void App::arm_crash_drill() {
    if (!options_.crash_drill) return;
    const auto drill = parse_crash_drill(*options_.crash_drill);
    if (!drill) return;
    engine_->set_key_handler([utils = utils_.get(), drill = *drill](const KeyEvent& e) {
        if (e.key == "back" && e.phase == KeyEvent::Phase::kDown) crash_on_purpose(drill);
        return utils->onKeyEvent(e);
    });
}

void App::start_embedded_backend() {
    if (embedded_->started()) return;
    // Opening the module loads the server's libraries and its database: none of that may share
    // the first frame's time. A window starts it once that frame is painted (or after a second,
    // for a window that paints nothing yet); a headless run, which paints only when asked, as
    // soon as its clock moves.
    constexpr double kUnpaintedWindowMs = 1000;
    const double now = engine_->scheduler().now();
    if (options_.headless ? now > 0 : (engine_->painted_once() || now >= kUnpaintedWindowMs)) {
        embedded_->start();
    }
}

void App::collect_embedded_backend() {
    if (!embedded_) return;
    if (auto outcome = embedded_->take_endpoint()) {
        if (!outcome->endpoint) {
            *err_ << "backend: the game's own server did not start: " << outcome->failure
                  << std::endl;
        }
        utils_->set_backend_endpoint(outcome->endpoint);
    }
}

void App::settle_network() {
    if (!settle_network_) return;
    if (embedded_) {
        embedded_->wait_started();
        collect_embedded_backend();
    }
    // Bounded: a server that never answers costs each request its own time-out at most.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (http_->busy() && std::chrono::steady_clock::now() < deadline) {
        http_->deliver();
        if (http_->busy()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

SceneParams App::direct_scene_params(const CommandLine& options) {
    if (*options.scene != scene_names::kGame) return {};
    GameParams params;
    params.language = options.language;
    params.type = options.game_type;
    params.starNumber = options.stars;
    return params;
}

void App::register_scenes() {
    SceneManager& scenes = engine_->scenes();
    const ScreenContext screen = engine_->screen_context();
    register_game_screens(
        scenes, screen,
        GameScreenDeps{*utils_, *board_, *generator_, *vocabulary_, *files_, documents_});
    // The puzzle editor shares the game's board; only `--editor` leads to it.
    scenes.register_scene(EditorScene::kName, [this, screen] {
        return std::make_unique<EditorScene>(
            Editor::Deps{screen, *utils_, *board_, *files_, documents_, resources_});
    });
}

ScriptHost& App::script_host() {
    return *headless_;
}

void App::start_headless() {
    headless_ = std::make_unique<HeadlessBackend>(*engine_, *text_, *files_);
    startup_->launch();
    headless_->start();
}

int App::run() {
    if (!ok_) return 1;
    if (options_.headless) {
        settle_network_ = options_.exit_after_frames <= 0 && !options_.script.empty();
        start_headless();
        if (options_.exit_after_frames > 0) {
            // Start-up timing: draw the first frame as a window would, then stop.
            return headless_->render() != nullptr ? 0 : 1;
        }
        if (options_.script.empty()) return 0;
        if (options_.script == "-") return headless_->run_script(std::cin, *out_, *err_) ? 0 : 1;
        std::ifstream script(options_.script);
        if (!script) {
            *err_ << "lumenta: cannot read the script " << options_.script << '\n';
            return 2;
        }
        return headless_->run_script(script, *out_, *err_) ? 0 : 1;
    }
    WindowBackend::Options w;
    w.software_renderer = options_.software_renderer;
    w.exit_after_frames = options_.exit_after_frames;
    std::ifstream script_file;
    if (!options_.script.empty() && options_.script != "-") {
        script_file.open(options_.script);
        if (!script_file) {
            *err_ << "lumenta: cannot read the script " << options_.script << '\n';
            return 1;
        }
    }
    WindowBackend window(*engine_, *text_, *files_, w);
    if (!window.ok()) return 1;
    startup_->launch();
    if (options_.script.empty()) {
        window.run();
    } else {
        // The same script lines as headless, played on the real clock in the window.
        window.run_script(options_.script == "-" ? std::cin : script_file, *out_, *err_);
    }
    return 0;
}

}  // namespace lumenta
