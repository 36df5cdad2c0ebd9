#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>

#include "base/file_system.h"
#include "base/folder_lock.h"
#include "base/random.h"
#include "engine/app/engine.h"
#include "engine/assets/asset_catalog.h"
#include "engine/audio/sound_player.h"
#include "engine/device/device.h"
#include "engine/script/script_runner.h"
#include "helpers/app_settings.h"
#include "helpers/globals.h"
#include "net/http_client.h"
#include "puzzle/board_view.h"
#include "puzzle/generator.h"
#include "puzzle/vocabulary.h"
#include "services/event_subscription.h"
#include "shell/command_line.h"
#include "shell/startup.h"

namespace lumenta {

class CrashUploader;
class DesktopCrashReporter;
class EmbeddedBackend;
class HeadlessBackend;
class SdlTextEngine;

// What the root may be handed instead of building it (tests hand a fake device).
struct AppOverrides {
    std::unique_ptr<Device> device;
    std::unique_ptr<FileSystem> files;
    // The HTTP client (a fake, say) instead of the curl one.
    std::unique_ptr<HttpClient> http;
    // Whether the game starts its own server when no backend address is configured.
    bool embedded_backend = true;
    // A crash reporter (a fake, say) instead of the build's own; not owned.
    CrashReporter* crash_reporter = nullptr;
    // Outside platform services (fakes, say); the desktop has none of its own.
    OutsideServices outside{};
    // Whether the crash reporter installs the process's crash handlers. The game's own
    // program does; a test process that makes many apps keeps its own handlers.
    bool crash_handlers = false;
};

// The composition root: it owns every service and every screen for the whole run, wires them
// together and runs the loop, in a window or headless. It is the one place besides the SDL
// backend that knows the backend is SDL.
class App final {
  public:
    using Overrides = AppOverrides;

    // Sets everything up; `ok()` tells whether that worked (the reason went to `err`).
    App(const CommandLine& options, std::ostream& out, std::ostream& err, Overrides overrides = {});
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    bool ok() const { return ok_; }
    // True when the start failed because another game owns the documents folder.
    bool documents_busy() const { return documents_busy_; }
    // Runs the game to its end; returns the process's exit status.
    int run();

    // For tests and tools that drive the app headless.
    void start_headless();
    // REQUIRES: start_headless() was called.
    HeadlessBackend& headless() { return *headless_; }
    ScriptHost& script_host();
    Engine& engine() { return *engine_; }
    Globals& utils() { return *utils_; }
    Startup& startup() { return *startup_; }
    DesktopCrashReporter& crash_reporter() { return *crash_reporter_; }

  private:
    // First, so that it goes last: it stops on a thread of its own while the rest goes.
    std::unique_ptr<EmbeddedBackend> embedded_;

    void register_scenes();
    // The crash reporter, made and installed before anything else of the run.
    void install_crash_reporter(bool handlers);
    // Sends the reports of earlier runs once the player is signed in.
    void arm_crash_upload();
    // With --crash-drill: the back key crashes the game on purpose.
    void arm_crash_drill();
    // Hands the outcome of the game's own server's start to the hub, once.
    void start_embedded_backend();
    void collect_embedded_backend();
    // Headless scripts: every answer of the network arrives before the virtual clock moves,
    // so that a run is the same every time.
    void settle_network();
    // The parameters of the scene `--scene` names, from the other options.
    static SceneParams direct_scene_params(const CommandLine& options);

    CommandLine options_;
    std::ostream* out_;
    std::ostream* err_;
    bool ok_ = false;
    std::filesystem::path resources_;
    std::filesystem::path documents_;
    // Held for the whole run; none when the folder could not be made.
    std::optional<FolderLock> documents_lock_;
    bool documents_busy_ = false;
    std::unique_ptr<FileSystem> files_;
    std::unique_ptr<DesktopCrashReporter> crash_reporter_;
    std::unique_ptr<CrashUploader> crash_uploader_;
    EventSubscription crash_upload_trigger_;
    std::unique_ptr<Device> device_;
    std::unique_ptr<SoundPlayer> sound_;
    AppSettings settings_;
    Random random_;
    std::unique_ptr<SdlTextEngine> text_;
    std::unique_ptr<AssetCatalog> assets_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<HttpClient> http_;
    bool settle_network_ = false;
    std::unique_ptr<Globals> utils_;
    // The game's one vocabulary, generator and board, shared by the screens that use them.
    std::unique_ptr<Vocabulary> vocabulary_;
    std::unique_ptr<Generator> generator_;
    std::unique_ptr<BoardView> board_;
    std::unique_ptr<Startup> startup_;
    std::unique_ptr<HeadlessBackend> headless_;
};

}  // namespace lumenta
