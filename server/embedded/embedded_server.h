#pragma once

#include <memory>
#include <string>

namespace lumenta::server {

// What the game needs from its own server, across the boundary of the loadable module that
// holds it. The module brings the server library and everything it links (SQLite, PostgreSQL's
// client, the HTTP and TLS libraries), so the game loads none of it until it starts the server.
//
// Both sides are built together by this project with one compiler and one standard library, so
// the entry point passes C++ types; `kEmbeddedServerAbi` guards against a stale module.
class EmbeddedServer {
  public:
    virtual ~EmbeddedServer() = default;
    // The loopback port it listens on.
    virtual int port() const = 0;
    // Stops taking connections and finishes the requests in flight. Idempotent.
    virtual void stop() = 0;
};

struct EmbeddedServerOptions {
    // The SQLite file of the game's own accounts.
    std::string database;
    // The title id that logins must carry; empty keeps the server's default.
    std::string title_id;
    int threads = 4;
};

struct EmbeddedServerStart {
    // Set when the server is up.
    std::unique_ptr<EmbeddedServer> server;
    // Why it did not start, when it did not.
    std::string failure;
};

// Bumped whenever the types above change.
inline constexpr int kEmbeddedServerAbi = 1;
// The module's file, next to the game's program, and its one entry point.
inline constexpr const char* kEmbeddedServerModule = "liblumenta_embedded_server.so";
inline constexpr const char* kEmbeddedServerEntry = "lumenta_start_embedded_server";
// Starts the server on 127.0.0.1 and a free port; `abi` must be kEmbeddedServerAbi.
using StartEmbeddedServerFn = void (*)(int abi, const EmbeddedServerOptions& options,
                                       EmbeddedServerStart& out);

}  // namespace lumenta::server
