#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "server/store/store.h"

namespace lumenta::server {

// The shared store: one PostgreSQL database that several server processes may use at once.
// Each operation is one transaction on a connection of a bounded pool (READ COMMITTED, with
// row locks where an operation reads then writes, so that the consume never goes below zero
// and the best score wins); a serialization failure or deadlock runs the transaction again,
// and a connection found broken before its transaction began is replaced. Commits wait for
// the database's own durability setting (synchronous_commit, on by default), so an answered
// write survives a crash of the server process. Opening migrates the schema under an advisory
// lock, so that processes starting together migrate once.
struct PostgresOptions {
    std::string url;             // what libpq takes: a postgresql:// URL or key=value pairs
    std::size_t pool_size = 16;  // connections at most
    int busy_timeout_ms = 5000;  // longest wait for a connection, a lock or a statement
};

// Parses a `--db` value "postgresql://...": the store's own query parameter pool_size=N is
// taken out; everything else is libpq's. invalid_argument for a bad pool_size.
Status parse_postgres_url(std::string_view url, PostgresOptions& out);

Status open_postgres_store(const PostgresOptions& options, std::unique_ptr<Store>& out);

}  // namespace lumenta::server
