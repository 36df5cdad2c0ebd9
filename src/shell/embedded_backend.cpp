/*
 * Runs the server's life on two helper threads: one opens the module and starts the server, the
 * other waits for that start and then stops the server. The outcome passes to the caller under
 * `mutex_`, followed by a call to `wake_`. `launched_` and `stopping_` are not guarded by the
 * mutex, so start, wait_started, begin_stop and the destructor belong on one thread.
 */
#include "shell/embedded_backend.h"

#include "server/embedded/embedded_server.h"

namespace lumenta {

namespace {
// Requests come from this one game only: a few threads are plenty.
constexpr int kServerThreads = 4;
}  // namespace

EmbeddedBackend::EmbeddedBackend(Options options, std::function<void()> wake)
    : options_(std::move(options)), wake_(std::move(wake)) {}

// An earlier begin_stop makes this one a no-op, and the join then waits for that stop; a backend
// never started has no stopper to join.
EmbeddedBackend::~EmbeddedBackend() {
    begin_stop();
    if (stopper_.joinable()) stopper_.join();
    // The server's threads are gone with it; only then may its code go.
    server_.reset();
    module_ = LoadableModule();
}

void EmbeddedBackend::start() {
    if (launched_ || stopping_) return;
    launched_ = true;
    starter_ = std::thread([this] { run_start(); });
}

void EmbeddedBackend::begin_stop() {
    if (stopping_) return;
    stopping_ = true;
    {
        // Whoever the start would wake may be gone from now on.
        std::lock_guard lock(mutex_);
        wake_ = nullptr;
    }
    if (!launched_) return;
    stopper_ = std::thread([this] {
        // Once the starter has ended nothing else writes `server_`, so it can be read here without
        // the lock.
        if (starter_.joinable()) starter_.join();
        if (server_) server_->stop();
    });
}

void EmbeddedBackend::run_start() {
    std::string failure;
    LoadableModule module;
    std::unique_ptr<server::EmbeddedServer> started;
    const Status opened = LoadableModule::open(
        server::kEmbeddedServerModule, module,
        options_.module_dir.empty() ? std::vector<std::filesystem::path>{}
                                    : std::vector<std::filesystem::path>{options_.module_dir});
    auto entry = module.function<server::StartEmbeddedServerFn>(server::kEmbeddedServerEntry);
    if (!opened.ok()) {
        failure = opened.message();
    } else if (entry == nullptr) {
        failure = std::string("the server module has no ") + server::kEmbeddedServerEntry;
    } else {
        server::EmbeddedServerOptions options;
        options.database = (options_.documents / kDatabaseFile).string();
        options.title_id = options_.title_id;
        options.threads = kServerThreads;
        server::EmbeddedServerStart out;
        entry(server::kEmbeddedServerAbi, options, out);
        started = std::move(out.server);
        failure = std::move(out.failure);
    }
    std::lock_guard lock(mutex_);
    finished_ = true;
    module_ = std::move(module);
    if (started) {
        endpoint_ = "http://127.0.0.1:" + std::to_string(started->port());
        server_ = std::move(started);
    } else {
        // A failed start always carries a reason, even if the entry function gave none.
        failure_ = failure.empty() ? "the server did not start" : failure;
    }
    // Called with the mutex held, so begin_stop cannot return while a wake is running. `wake` must
    // not call take_endpoint itself: that would lock the same mutex again.
    if (wake_) wake_();
}

std::optional<EmbeddedBackend::Outcome> EmbeddedBackend::take_endpoint() {
    std::lock_guard lock(mutex_);
    if (!finished_ || taken_) return std::nullopt;
    taken_ = true;
    return Outcome{endpoint_, failure_};
}

void EmbeddedBackend::wait_started() {
    // After begin_stop the stopper thread joins `starter_`; a second join from here would clash
    // with it.
    if (stopping_) return;
    start();
    if (starter_.joinable()) starter_.join();
}

}  // namespace lumenta
