#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "net/http_types.h"

namespace lumenta::testing {

// A small HTTP/1.1 server on 127.0.0.1 with an ephemeral port, for client tests. One thread
// serves every connection with poll(); each complete request is recorded and answered as the
// handler says (after an optional delay), or held open without an answer until the client
// gives up. It stops by itself after a minute at most, and is stopped and joined by its
// destructor. Requests must carry their body with Content-Length (as libcurl sends a POST).
class LoopbackHttpServer final {
  public:
    struct Request {
        std::string method;
        std::string target;
        HttpHeaders headers;
        std::string body;
        // The first header called `name`, compared without case.
        std::optional<std::string> header(std::string_view name) const;
    };
    struct Reply {
        int status = 200;
        std::string body{};
        HttpHeaders headers{};
        std::chrono::milliseconds delay{0};
        bool hold = false;  // never answer
        // Send no Content-Length: the body runs to the end of the connection.
        bool unsized = false;
    };
    // Runs on the server thread.
    using Handler = std::function<Reply(const Request&)>;

    explicit LoopbackHttpServer(Handler handler);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    std::uint16_t port() const { return port_; }
    // "http://127.0.0.1:<port>" followed by `path`.
    std::string url(std::string_view path) const;
    // Connections accepted so far.
    int connections() const { return connections_.load(); }
    // The complete requests received so far, oldest first.
    std::vector<Request> requests() const;
    // Waits until `count` requests came in, at most `limit`; false on time-out.
    bool wait_for_requests(std::size_t count, std::chrono::milliseconds limit) const;

  private:
    struct Connection;
    void serve();
    bool handle_input(Connection& connection);

    Handler handler_;
    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    mutable std::mutex mutex_;
    mutable std::condition_variable received_;
    std::vector<Request> requests_;
    std::thread thread_;
};

}  // namespace lumenta::testing
