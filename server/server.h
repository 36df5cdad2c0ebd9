#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/status.h"
#include "server/backend.h"
#include "server/settings.h"
#include "server/store/store.h"

namespace lumenta::server {

struct ListenOptions {
    std::string host = "127.0.0.1";
    int port = 0;  // 0: any free port
    // Both set: HTTPS with this certificate chain and key (PEM files).
    std::string tls_cert;
    std::string tls_key;
    // Plain HTTP is served on loopback addresses only unless this is set.
    bool allow_plain_http = false;
};

// The embeddable server: the backend over a store, served over HTTP(S) on threads of its own.
// The program lumenta-server and the game (on a loopback port) both start it this way.
class Server {
  public:
    // Opens the definitions and the country databases of the settings, builds the leaderboards
    // from the store, binds the address and starts serving. On failure nothing keeps running.
    static Status start(const ListenOptions& listen, std::unique_ptr<Store> store,
                        ServerSettings settings, std::unique_ptr<Server>& out,
                        Backend::Clock clock = {});

    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // The port it listens on (the chosen one when 0 was asked for).
    int port() const;
    // "HOST:PORT".
    std::string address() const;
    bool tls() const;

    // Stops taking connections, finishes the requests in flight, then returns. Idempotent.
    void stop();

    // Blocks until the server has stopped (by stop() from another thread).
    void wait();

    Store& store();
    // What loading the definitions found (files read, lines skipped).
    const Definitions::LoadReport& definitions_report() const;

    class Impl;

  private:
    explicit Server(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// True for "localhost" and the loopback addresses (127.0.0.0/8, ::1).
bool is_loopback_host(const std::string& host);

// The address a request came from: the peer, or when the peer is a trusted proxy, the
// right-most address of X-Forwarded-For that is not itself a trusted proxy.
std::string client_address(const std::string& peer, const std::string& forwarded_for,
                           const std::vector<std::string>& trusted_proxies);

}  // namespace lumenta::server
