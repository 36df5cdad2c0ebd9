/*
 * Picks the storage backend from the prefix of a database URL. SQLite URLs are taken apart here
 * into a path and one optional setting, while PostgreSQL URLs are passed on whole, scheme
 * included.
 */
#include <string>

#include "server/store/postgres_factory.h"
#include "server/store/sqlite_store.h"
#include "server/store/store.h"

namespace lumenta::server {

Status open_store(std::string_view url, std::unique_ptr<Store>& out) {
    constexpr std::string_view kSqlite = "sqlite:";
    if (url.starts_with(kSqlite)) {
        SqliteOptions options;
        std::string_view rest = url.substr(kSqlite.size());
        // "sqlite:PATH?sync=normal" trades durability across power loss for write speed.
        if (const auto q = rest.find('?'); q != std::string_view::npos) {
            const std::string_view query = rest.substr(q + 1);
            rest = rest.substr(0, q);
            if (query == "sync=normal") {
                options.full_sync = false;
            } else if (query != "sync=full") {
                return Status::invalid_argument("unknown SQLite option: " + std::string(query));
            }
        }
        // Checked after the query is cut off, so "sqlite:?sync=full" is refused too.
        if (rest.empty()) return Status::invalid_argument("sqlite: needs a file path");
        options.path = std::string(rest);
        return open_sqlite_store(options, out);
    }
    if (url.starts_with("postgresql://") || url.starts_with("postgres://")) {
        return open_postgres_store(url, out);
    }
    return Status::invalid_argument("a database is sqlite:PATH or a postgresql:// URL");
}

}  // namespace lumenta::server
