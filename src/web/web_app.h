#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>

#include "base/file_system.h"
#include "base/random.h"
#include "base/stored_file_system.h"
#include "engine/app/engine.h"
#include "engine/assets/asset_catalog.h"
#include "engine/audio/sound_player.h"
#include "engine/device/device.h"
#include "engine/web/browser_backend.h"
#include "engine/web/canvas_text_engine.h"
#include "engine/web/local_storage.h"
#include "helpers/app_settings.h"
#include "helpers/globals.h"
#include "net/web/fetch_http_client.h"
#include "puzzle/board_view.h"
#include "puzzle/generator.h"
#include "puzzle/vocabulary.h"
#include "shell/startup.h"

namespace lumenta {

// The page's configuration (made by the page's script from its settings and its address).
struct WebConfig {
    int width = 0;
    int height = 0;
    bool script = false;
    std::optional<std::uint64_t> seed;
    std::string backend_endpoint;
    std::string language = "en";
    bool offline = false;
    std::string storage_key = "lumenta";

    // From the page's JSON text; fields that are missing or of the wrong kind keep their
    // defaults.
    static WebConfig parse(std::string_view json);
};

// The composition root of the browser build: the services and screens of the game over the
// browser backend (canvas, web fonts, local storage, fetch). The page has no server of its own:
// the backend's address comes from the page's configuration, or the game plays offline.
class WebApp final {
  public:
    WebApp(const WebConfig& config, std::ostream& log);
    ~WebApp();
    WebApp(const WebApp&) = delete;
    WebApp& operator=(const WebApp&) = delete;

    bool ok() const { return ok_; }
    // Starts the game; the page's animation frames run it from then on.
    void start();

  private:
    void register_scenes();

    WebConfig config_;
    bool ok_ = false;
    std::filesystem::path resources_;
    std::filesystem::path documents_;
    DiskFileSystem package_files_;
    LocalStorageValue storage_;
    std::unique_ptr<StoredFileSystem> files_;
    std::unique_ptr<Device> device_;
    std::unique_ptr<SoundPlayer> sound_;
    AppSettings settings_;
    Random random_;
    std::unique_ptr<CanvasTextEngine> text_;
    std::unique_ptr<AssetCatalog> assets_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<FetchHttpClient> http_;
    std::unique_ptr<Globals> utils_;
    std::unique_ptr<Vocabulary> vocabulary_;
    std::unique_ptr<Generator> generator_;
    std::unique_ptr<BoardView> board_;
    std::unique_ptr<Startup> startup_;
    std::unique_ptr<BrowserBackend> backend_;
};

}  // namespace lumenta
