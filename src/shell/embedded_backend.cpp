#include "shell/embedded_backend.h"

#include "server/server.h"
#include "server/store/store.h"

namespace lumenta {

namespace {
// Requests come from this one game only: a few threads are plenty.
constexpr int kServerThreads = 4;
}  // namespace

EmbeddedBackend::EmbeddedBackend(Options options, std::function<void()> wake)
    : wake_(std::move(wake)) {
    starter_ = std::thread([this, options = std::move(options)] { start(options); });
}

EmbeddedBackend::~EmbeddedBackend() {
    begin_stop();
    if (stopper_.joinable()) stopper_.join();
}

void EmbeddedBackend::begin_stop() {
    if (stopper_.joinable()) return;
    {
        // Whoever the start would wake may be gone from now on.
        std::lock_guard lock(mutex_);
        wake_ = nullptr;
    }
    stopper_ = std::thread([this] {
        if (starter_.joinable()) starter_.join();
        if (server_) server_->stop();
    });
}

void EmbeddedBackend::start(const Options& options) {
    std::unique_ptr<server::Store> store;
    std::unique_ptr<server::Server> started;
    const std::filesystem::path database = options.documents / kDatabaseFile;
    Status status = server::open_store("sqlite:" + database.string(), store);
    if (status.ok()) {
        server::ServerSettings settings;
        if (!options.title_id.empty()) settings.title_id = options.title_id;
        settings.definitions_folder = server::shipped_definitions_folder();
        // A loopback peer has no country; the databases would only cost start-up time.
        settings.geoip_database.clear();
        settings.geoip_database_v6.clear();
        settings.threads = kServerThreads;
        server::ListenOptions listen;
        listen.host = "127.0.0.1";
        listen.port = 0;
        status = server::Server::start(listen, std::move(store), std::move(settings), started);
    }
    std::lock_guard lock(mutex_);
    finished_ = true;
    if (status.ok()) {
        endpoint_ = "http://127.0.0.1:" + std::to_string(started->port());
        server_ = std::move(started);
    } else {
        failure_ = status.message();
    }
    if (wake_) wake_();
}

std::optional<EmbeddedBackend::Outcome> EmbeddedBackend::take_endpoint() {
    std::lock_guard lock(mutex_);
    if (!finished_ || taken_) return std::nullopt;
    taken_ = true;
    return Outcome{endpoint_, failure_};
}

void EmbeddedBackend::wait_started() {
    if (!stopper_.joinable() && starter_.joinable()) starter_.join();
}

}  // namespace lumenta
