#pragma once

#include <cstddef>

// The PostgreSQL store's schema, one step per version: the same tables, columns and indexes as
// the SQLite store's, in PostgreSQL's types, and three things of its own for change numbers
// given after commit (see postgres_store.cpp): the sequence of provisional tickets and two
// partial indexes of the rows that still hold one. A database at version N runs the steps
// after N in order, each in its own transaction that also records the new version.
namespace lumenta::server::pg {

inline constexpr const char* kMigrations[] = {
    // 1: the first schema.
    R"sql(
CREATE TABLE accounts(
  id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  kind INTEGER NOT NULL,
  login_id TEXT NOT NULL,
  display_name TEXT NOT NULL DEFAULT '',
  created_at BIGINT NOT NULL,
  daily_day BIGINT NOT NULL DEFAULT -9223372036854775808,
  name_change BIGINT NOT NULL DEFAULT 0,
  UNIQUE(kind, login_id));
CREATE INDEX accounts_by_name_change ON accounts(name_change) WHERE name_change > 0;
CREATE TABLE tokens(
  hash TEXT PRIMARY KEY,
  player BIGINT NOT NULL REFERENCES accounts(id),
  expires_at BIGINT NOT NULL);
CREATE INDEX tokens_by_expiry ON tokens(expires_at);
CREATE TABLE items(
  id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  player BIGINT NOT NULL REFERENCES accounts(id),
  name TEXT NOT NULL,
  remaining BIGINT NOT NULL CHECK(remaining >= 0));
CREATE INDEX items_by_player ON items(player, id);
CREATE TABLE scores(
  statistic TEXT NOT NULL,
  player BIGINT NOT NULL REFERENCES accounts(id),
  value BIGINT NOT NULL,
  reached_at BIGINT NOT NULL,
  change BIGINT NOT NULL,
  PRIMARY KEY(statistic, player));
CREATE INDEX scores_by_rank ON scores(statistic, value DESC, reached_at, player);
CREATE INDEX scores_by_change ON scores(change);
CREATE TABLE counters(name TEXT PRIMARY KEY, value BIGINT NOT NULL);
INSERT INTO counters(name, value) VALUES('change', 0);
CREATE TABLE support_requests(
  id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  requester_name TEXT NOT NULL,
  requester_email TEXT,
  subject TEXT NOT NULL,
  body TEXT NOT NULL,
  address TEXT NOT NULL,
  received_at BIGINT NOT NULL);
CREATE INDEX support_requests_by_time ON support_requests(received_at);
CREATE SEQUENCE change_tickets;
CREATE INDEX scores_pending ON scores(change) WHERE change < 0;
CREATE INDEX accounts_pending ON accounts(name_change) WHERE name_change < 0;
)sql",
    // 2: the game's crash reports.
    R"sql(
CREATE TABLE crash_reports(
  id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  player BIGINT NOT NULL REFERENCES accounts(id),
  user_id TEXT NOT NULL,
  version TEXT NOT NULL,
  platform TEXT NOT NULL,
  reason TEXT NOT NULL,
  breadcrumbs TEXT NOT NULL,
  backtrace TEXT NOT NULL,
  crashed_at BIGINT NOT NULL,
  received_at BIGINT NOT NULL);
CREATE INDEX crash_reports_by_time ON crash_reports(received_at);
)sql",
};

inline constexpr int kSchemaVersion = static_cast<int>(std::size(kMigrations));

}  // namespace lumenta::server::pg
