#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/loadable_module.h"

namespace lumenta {

namespace server {
class EmbeddedServer;
}

// The game's own backend inside the game's process, for a player with no shared server: the
// server library on a free loopback port, with its SQLite file in the documents directory.
// The server lives in a loadable module (see server/embedded), opened by `start` on a thread
// of its own: none of the server's libraries load with the game, and the first frame never
// waits for them. The event thread collects the outcome with `take_endpoint` once `wake` has
// been called.
class EmbeddedBackend final {
  public:
    // The database file in the documents directory.
    static constexpr const char* kDatabaseFile = "backend.db";

    struct Options {
        std::filesystem::path documents;
        // The title id that logins must carry: the same setting the game sends.
        std::string title_id;
        // The folder of the module's file; empty: LoadableModule's search folders.
        std::filesystem::path module_dir;
    };

    // Nothing starts yet. REQUIRES: `wake` is thread-safe.
    EmbeddedBackend(Options options, std::function<void()> wake);
    // Waits for the start to end, then stops the server after the requests in flight.
    ~EmbeddedBackend();
    EmbeddedBackend(const EmbeddedBackend&) = delete;
    EmbeddedBackend& operator=(const EmbeddedBackend&) = delete;

    // Opens the module and starts the server on a worker thread; `wake` is called from that
    // thread when it is up (or failed). Only the first call does anything.
    void start();
    bool started() const { return launched_; }

    // Once the start has ended, the first call gives its outcome: the endpoint
    // ("http://127.0.0.1:PORT"), or none when the server could not start. Before that, and
    // after the first time, it gives nothing.
    struct Outcome {
        std::optional<std::string> endpoint;
        // Why it did not start (names the file, nothing the player typed).
        std::string failure;
    };
    std::optional<Outcome> take_endpoint();
    // Starts if need be and blocks until the start has ended; for runs that must be the same
    // every time (headless).
    void wait_started();
    // Starts stopping the server on a thread of its own, so that the rest of the app's end
    // overlaps with it; the destructor waits for it. `wake` is not called from then on, and a
    // backend never started stays so.
    void begin_stop();

  private:
    void run_start();

    Options options_;
    bool launched_ = false;
    bool stopping_ = false;
    std::mutex mutex_;
    bool finished_ = false;
    bool taken_ = false;
    std::optional<std::string> endpoint_;
    std::string failure_;
    // The module stays open while its server lives; closed after it is destroyed.
    LoadableModule module_;
    std::unique_ptr<server::EmbeddedServer> server_;
    std::function<void()> wake_;
    std::thread starter_;
    std::thread stopper_;
};

}  // namespace lumenta
