#include "shell/app.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "engine/app/window_backend.h"
#include "engine/audio/mixer_sound_player.h"
#include "engine/device/desktop_device.h"
#include "engine/net/curl_http_client.h"
#include "game/game_scene.h"
#include "helpers/event_leaderboard_scene.h"
#include "overlays/overlay_registry.h"
#include "overlays/setting/settings_overlays.h"
#include "shell/build_info.h"
#include "shell/menu_scene.h"
#include "shell/splash_scene.h"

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

    std::string config_text;
    if (const Status s = files_->read(resources_ / AppSettings::kFileName, config_text); !s.ok()) {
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
        d.offline = options.offline;
        d.simulator = options.simulator;
        device_ = std::make_unique<DesktopDevice>(d);
    }
    if (options.headless) {
        sound_ = std::make_unique<RecordingSoundPlayer>();
    } else {
        sound_ = std::make_unique<MixerSoundPlayer>(resources_);
    }

    EngineConfig config;
    config.resources = resources_;
    config.documents = documents_;
    config.pixel_width = options.width;
    config.pixel_height = options.height;
    engine_ = std::make_unique<Engine>(config, *device_, *sound_);

    // Network answers wake the window's loop through SDL's queue, which any thread may use.
    http_ = std::make_unique<CurlHttpClient>([] {
        SDL_Event e{};
        e.type = SDL_USEREVENT;
        SDL_PushEvent(&e);
    });
    engine_->add_pump([http = http_.get()] { http->deliver(); });

    utils_ = std::make_unique<Globals>(Globals::Deps{*engine_, *files_, random_, settings_, err,
                                                     options.seed, seconds_now, http_.get()});
    vocabulary_ = std::make_unique<Vocabulary>(*files_, resources_);
    generator_ = std::make_unique<Generator>(random_, *vocabulary_);
    board_ = std::make_unique<BoardView>(*engine_);
    startup_ = std::make_unique<Startup>(*utils_);
    if (options.scene) startup_->set_first_scene(*options.scene, direct_scene_params(options));
    register_scenes();
    ok_ = true;
}

App::~App() {
    // Scenes go before the services they use.
    headless_.reset();
    engine_.reset();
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
    scenes.register_scene(scene_names::kSplash,
                          [this] { return std::make_unique<SplashScene>(*utils_); });
    scenes.register_scene(scene_names::kMenu,
                          [this] { return std::make_unique<MenuScene>(*utils_); });
    register_dialog_overlays(scenes, *utils_);
    register_settings_overlays(scenes, *utils_);
    scenes.register_scene(scene_names::kEventLeaderboard,
                          [this] { return std::make_unique<EventLeaderboardScene>(*utils_); });
    scenes.register_scene(scene_names::kGame, [this] {
        return std::make_unique<GameScene>(
            GameScene::Deps{*utils_, *board_, *generator_, *vocabulary_});
    });
}

void App::start_headless() {
    headless_ = std::make_unique<HeadlessBackend>(*engine_);
    startup_->launch();
    headless_->start();
}

int App::run() {
    if (!ok_) return 1;
    if (options_.headless) {
        start_headless();
        if (options_.exit_after_frames > 0) {
            // Start-up timing: draw the first frame as a window would, then stop.
            return headless_->render() != nullptr ? 0 : 1;
        }
        if (options_.script.empty()) return 0;
        if (options_.script == "-") {
            headless_->run_script(std::cin, *out_, *err_);
        } else {
            std::ifstream script(options_.script);
            if (!script) {
                *err_ << "lumenta: cannot read the script " << options_.script << '\n';
                return 1;
            }
            headless_->run_script(script, *out_, *err_);
        }
        return 0;
    }
    WindowBackend::Options w;
    w.software_renderer = options_.software_renderer;
    w.exit_after_frames = options_.exit_after_frames;
    WindowBackend window(*engine_, w);
    if (!window.ok()) return 1;
    startup_->launch();
    window.run();
    return 0;
}

}  // namespace lumenta
