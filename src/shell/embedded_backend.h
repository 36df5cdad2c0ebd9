#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace lumenta {

namespace server {
class Server;
}

// The game's own backend inside the game's process, for a player with no shared server: the
// server library on a free loopback port, with its SQLite file in the documents directory.
// It is started on a thread of its own so that the first frame never waits for it; the event
// thread collects the outcome with `take_endpoint` once `wake` has been called.
class EmbeddedBackend final {
  public:
    // The database file in the documents directory.
    static constexpr const char* kDatabaseFile = "backend.db";

    struct Options {
        std::filesystem::path documents;
        // The title id that logins must carry: the same setting the game sends.
        std::string title_id;
    };

    // Starts the server on a worker thread; `wake` is called from that thread when it is up
    // (or failed). REQUIRES: `wake` is thread-safe.
    EmbeddedBackend(Options options, std::function<void()> wake);
    // Waits for the start to end, then stops the server after the requests in flight.
    ~EmbeddedBackend();
    EmbeddedBackend(const EmbeddedBackend&) = delete;
    EmbeddedBackend& operator=(const EmbeddedBackend&) = delete;

    // Once the start has ended, the first call gives its outcome: the endpoint
    // ("http://127.0.0.1:PORT"), or none when the server could not start. Before that, and
    // after the first time, it gives nothing and `ready` is false.
    struct Outcome {
        std::optional<std::string> endpoint;
        // Why it did not start (names the file, nothing the player typed).
        std::string failure;
    };
    std::optional<Outcome> take_endpoint();
    // Blocks until the start has ended; for runs that must be the same every time (headless).
    void wait_started();
    // Starts stopping the server on a thread of its own, so that the rest of the app's end
    // overlaps with it; the destructor waits for it. `wake` is not called from then on.
    void begin_stop();

  private:
    void start(const Options& options);

    std::mutex mutex_;
    bool finished_ = false;
    bool taken_ = false;
    std::optional<std::string> endpoint_;
    std::string failure_;
    std::unique_ptr<server::Server> server_;
    std::function<void()> wake_;
    std::thread starter_;
    std::thread stopper_;
};

}  // namespace lumenta
