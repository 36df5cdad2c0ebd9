// The loadable module of the game's own server: the server library on a loopback port over a
// SQLite file, behind the one entry point the game looks up.
#include <utility>

#include "server/embedded/embedded_server.h"
#include "server/server.h"
#include "server/store/store.h"

namespace lumenta::server {
namespace {

class ModuleServer final : public EmbeddedServer {
  public:
    explicit ModuleServer(std::unique_ptr<Server> server) : server_(std::move(server)) {}
    int port() const override { return server_->port(); }
    void stop() override { server_->stop(); }

  private:
    std::unique_ptr<Server> server_;
};

void start(const EmbeddedServerOptions& options, EmbeddedServerStart& out) {
    std::unique_ptr<Store> store;
    Status status = open_store("sqlite:" + options.database, store);
    if (!status.ok()) {
        out.failure = status.message();
        return;
    }
    ServerSettings settings;
    if (!options.title_id.empty()) settings.title_id = options.title_id;
    settings.definitions_folder = shipped_definitions_folder();
    // A loopback peer has no country; the databases would only cost start-up time.
    settings.geoip_database.clear();
    settings.geoip_database_v6.clear();
    settings.threads = options.threads;
    ListenOptions listen;
    listen.host = "127.0.0.1";
    listen.port = 0;
    std::unique_ptr<Server> started;
    status = Server::start(listen, std::move(store), std::move(settings), started);
    if (!status.ok()) {
        out.failure = status.message();
        return;
    }
    out.server = std::make_unique<ModuleServer>(std::move(started));
}

}  // namespace
}  // namespace lumenta::server

extern "C" __attribute__((visibility("default"))) void lumenta_start_embedded_server(
    int abi, const lumenta::server::EmbeddedServerOptions& options,
    lumenta::server::EmbeddedServerStart& out) {
    if (abi != lumenta::server::kEmbeddedServerAbi) {
        out.failure = "the server module is from another build of the game";
        return;
    }
    try {
        lumenta::server::start(options, out);
    } catch (const std::exception& e) {
        // Nothing may cross back into the game as an exception of the module's.
        out.server.reset();
        out.failure = e.what();
    }
}
