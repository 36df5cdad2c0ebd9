#pragma once

#include <memory>
#include <string>

#include "server/store/store.h"

namespace lumenta::server {

// The embedded store: one SQLite file in WAL mode, written through one connection and read
// through a small pool of connections. Every statement is prepared once per connection. Every
// write operation runs in an IMMEDIATE transaction as a savepoint of its own; writes that
// arrive while a commit is in progress share the next transaction (group commit), so one sync
// to disk serves many of them and each answers only after its commit. Other processes on the
// same file wait up to the busy timeout. Opening creates the file when needed and migrates
// its schema.
struct SqliteOptions {
    std::string path;
    int busy_timeout_ms = 5000;
    int readers = 4;
    // FULL makes every commit durable across power loss; NORMAL only across crashes of the
    // process (which is all a kill -9 can do).
    bool full_sync = true;
};

Status open_sqlite_store(const SqliteOptions& options, std::unique_ptr<Store>& out);

}  // namespace lumenta::server
