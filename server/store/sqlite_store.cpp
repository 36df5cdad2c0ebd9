/*
 * Keeps accounts, login tokens, items, scores, support requests and crash reports in one SQLite
 * database. open_sqlite_store opens one writing connection, brings the schema up to date with it,
 * then opens a pool of reading connections. Most public methods hand a lambda to write(), which
 * runs it inside a shared transaction on the writer, or to read(), which lends it a pooled reader;
 * the lambda works through short-lived Query objects over statements cached per connection. Score
 * and name changes draw their numbers from one counter, which lets changes_since hand out both as
 * a single ordered feed.
 */
#include "server/store/sqlite_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "server/store/text_lines.h"

namespace lumenta::server {
namespace {

// The schema, one step per version; a database at version N runs the steps after N, each in
// its own transaction that also sets the new version.
constexpr const char* kMigrations[] = {
    // 1: the first schema.
    R"sql(
CREATE TABLE accounts(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  kind INTEGER NOT NULL,
  login_id TEXT NOT NULL,
  display_name TEXT NOT NULL DEFAULT '',
  created_at INTEGER NOT NULL,
  daily_day INTEGER NOT NULL DEFAULT -9223372036854775808,
  name_change INTEGER NOT NULL DEFAULT 0,
  UNIQUE(kind, login_id));
CREATE INDEX accounts_by_name_change ON accounts(name_change);
CREATE TABLE tokens(
  hash TEXT PRIMARY KEY,
  player INTEGER NOT NULL REFERENCES accounts(id),
  expires_at INTEGER NOT NULL) WITHOUT ROWID;
CREATE INDEX tokens_by_expiry ON tokens(expires_at);
CREATE TABLE items(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  player INTEGER NOT NULL REFERENCES accounts(id),
  name TEXT NOT NULL,
  remaining INTEGER NOT NULL CHECK(remaining >= 0));
CREATE INDEX items_by_player ON items(player, id);
CREATE TABLE scores(
  statistic TEXT NOT NULL,
  player INTEGER NOT NULL REFERENCES accounts(id),
  value INTEGER NOT NULL,
  reached_at INTEGER NOT NULL,
  change INTEGER NOT NULL,
  PRIMARY KEY(statistic, player)) WITHOUT ROWID;
CREATE INDEX scores_by_rank ON scores(statistic, value DESC, reached_at, player);
CREATE INDEX scores_by_change ON scores(change);
CREATE TABLE counters(name TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID;
INSERT INTO counters(name, value) VALUES('change', 0);
CREATE TABLE support_requests(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  requester_name TEXT NOT NULL,
  requester_email TEXT,
  subject TEXT NOT NULL,
  body TEXT NOT NULL,
  address TEXT NOT NULL,
  received_at INTEGER NOT NULL);
CREATE INDEX support_requests_by_time ON support_requests(received_at);
)sql",
    // 2: the game's crash reports.
    R"sql(
CREATE TABLE crash_reports(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  player INTEGER NOT NULL REFERENCES accounts(id),
  user_id TEXT NOT NULL,
  version TEXT NOT NULL,
  platform TEXT NOT NULL,
  reason TEXT NOT NULL,
  breadcrumbs TEXT NOT NULL,
  backtrace TEXT NOT NULL,
  crashed_at INTEGER NOT NULL,
  received_at INTEGER NOT NULL);
CREATE INDEX crash_reports_by_time ON crash_reports(received_at);
)sql",
};
// The number of steps, here 2, which is also the version a fully migrated database carries.
// Version N means that kMigrations[0] to kMigrations[N-1] have run, so a schema change is appended
// as a new step; an edit to an older step would not reach databases already past it.
constexpr int kSchemaVersion = static_cast<int>(std::size(kMigrations));

// Call this before the next call on the same connection, because SQLite keeps just the latest
// error there. A damaged file is told apart as corruption; other failures, a broken constraint
// included, become io_error.
Status sqlite_error(sqlite3* db, const char* what) {
    const int code = sqlite3_errcode(db);
    std::string message = std::string(what) + ": " + sqlite3_errmsg(db);
    if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB) return Status::corruption(message);
    return Status::io_error(message);
}

// One connection with its prepared statements, keyed by the statement's text (the texts are
// literals of this file, so their addresses are stable keys).
class Connection {
  public:
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    // Statements go first, because sqlite3_close_v2 keeps a connection alive while statements on
    // it are not finalized.
    ~Connection() {
        for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
        if (db_ != nullptr) sqlite3_close_v2(db_);
    }

    Status open(const SqliteOptions& options) {
        // SQLITE_OPEN_NOMUTEX turns off SQLite's own locking of the connection, so one thread at a
        // time may use it. SqliteStore sees to that: write_mutex_ guards the writer, and a reader
        // is out of the pool while in use.
        const int rc = sqlite3_open_v2(
            options.path.c_str(), &db_,
            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        // SQLite usually hands back a handle even when opening fails; it carries the error text
        // and still has to be closed, which the destructor does.
        if (rc != SQLITE_OK) {
            Status s = db_ != nullptr ? sqlite_error(db_, "open")
                                      : Status::io_error("open: out of memory");
            return s;
        }
        // With extended codes on, sqlite3_errcode could return a subtype such as
        // SQLITE_CORRUPT_VTAB (267), which would not equal SQLITE_CORRUPT (11) in the comparisons
        // that pick the status.
        sqlite3_extended_result_codes(db_, 0);
        sqlite3_busy_timeout(db_, options.busy_timeout_ms);
        if (Status s = exec("PRAGMA journal_mode=WAL"); !s.ok()) return s;
        // In WAL mode FULL syncs the log at each commit. NORMAL leaves that out, so a power
        // failure can lose the latest commits, though a crash of the process alone does not.
        if (Status s =
                exec(options.full_sync ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
            !s.ok()) {
            return s;
        }
        // SQLite keeps this setting per connection, so it is made on each open and not once in the
        // schema.
        return exec("PRAGMA foreign_keys=ON");
    }

    // For fixed statements without parameters (pragmas, the schema, transaction control).
    Status exec(const char* sql) {
        // sqlite3_exec runs the statements of the text in turn and stops at the first failure,
        // which the migration steps with their many statements rely on. Result rows are dropped.
        char* error = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            std::string message = error != nullptr ? error : sqlite3_errmsg(db_);
            sqlite3_free(error);
            const int code = sqlite3_errcode(db_);
            if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB) {
                return Status::corruption(message);
            }
            return Status::io_error(message);
        }
        return Status::success();
    }

    // For transaction control on the write path: the statement is prepared once and kept, rather
    // than compiled again on every call as exec does.
    Status run_kept(const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        if (Status s = prepare(sql, stmt); !s.ok()) return s;
        const int rc = sqlite3_step(stmt);
        // The outcome is turned into a Status before the reset, and the reset follows at once so
        // that the kept statement is ready for its next use.
        Status s =
            rc == SQLITE_DONE || rc == SQLITE_ROW ? Status::success() : sqlite_error(db_, "step");
        sqlite3_reset(stmt);
        return s;
    }

    // The lookup is by pointer, not by characters: a text must stay at its address as long as the
    // connection lives, or another string placed there later would fetch the wrong statement. Only
    // the first statement of a text is compiled, so each text passed here holds just one.
    Status prepare(const char* sql, sqlite3_stmt*& out) {
        if (auto it = statements_.find(sql); it != statements_.end()) {
            out = it->second;
            return Status::success();
        }
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &out, nullptr) !=
            SQLITE_OK) {
            return sqlite_error(db_, "prepare");
        }
        // Reached only after a successful compile, so a text that failed is compiled afresh on the
        // next call.
        statements_.emplace(sql, out);
        return Status::success();
    }

    sqlite3* db() const { return db_; }
    // Counts the rows of the latest finished INSERT, UPDATE or DELETE on this connection, so it
    // has to be read before another such statement runs.
    std::int64_t changes() const { return sqlite3_changes64(db_); }

  private:
    sqlite3* db_ = nullptr;
    // The statements belong to this map; Query and run_kept only borrow them and must not finalize
    // them.
    std::unordered_map<const char*, sqlite3_stmt*> statements_;
};

// One prepared statement in use: bound, stepped, and reset when it goes out of scope.
class Query {
  public:
    // Borrows the cached statement, so two live Query objects for the same text on one connection
    // would disturb each other's bindings and position. Callers check ok() before binding, since a
    // failed prepare leaves no statement to bind to.
    Query(Connection& conn, const char* sql) : db_(conn.db()) {
        status_ = conn.prepare(sql, stmt_);
    }
    bool ok() const { return status_.ok(); }
    const Status& status() const { return status_; }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;
    // The reset matters most on a reader: a SELECT left half read would hold its old snapshot, and
    // the next user of that pooled connection would miss newer commits.
    ~Query() {
        if (stmt_ == nullptr) return;
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }

    // SQLite numbers parameters from 1, hence the increment before use. Calls must follow the
    // order of the question marks, and as index_ never goes back, one Query serves one execution;
    // login makes a new one for each grant.
    Query& bind(std::int64_t v) {
        sqlite3_bind_int64(stmt_, ++index_, v);
        return *this;
    }
    Query& bind(std::string_view v) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so a temporary such as the
        // joined breadcrumbs may be passed.
        sqlite3_bind_text(stmt_, ++index_, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // NULL is bound explicitly so that index_ moves on; skipping the parameter would shift the
    // values after it one place to the left.
    Query& bind_null() {
        sqlite3_bind_null(stmt_, ++index_);
        return *this;
    }

    // True when a row is there, false when done; the status says whether stepping failed.
    bool step(Status& status) {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        // status is written only on failure, so a status that is still ok after step() answers
        // false means that the rows simply ended. Callers have to look at it to tell "no row" from
        // "could not read".
        if (rc != SQLITE_DONE) status = sqlite_error(db_, "step");
        return false;
    }
    // Runs a statement that returns no rows.
    Status run() {
        Status s;
        // This also finishes a statement that was already stepped once, which is how next_change
        // uses it.
        while (step(s)) {
        }
        return s;
    }

    std::int64_t integer(int column) const { return sqlite3_column_int64(stmt_, column); }
    bool is_null(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
    std::string text(int column) const {
        // The bytes are copied because SQLite's pointer is good only until the next step or reset.
        // Building from pointer and length keeps zero bytes inside the text; a NULL column comes
        // back as an empty string, so a caller that must tell them apart asks is_null first.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return p == nullptr
                   ? std::string()
                   : std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
    }

  private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    Status status_;
    int index_ = 0;
};

constexpr const char* kFindLogin =
    "SELECT id, display_name, created_at FROM accounts WHERE kind = ? AND login_id = ?";
constexpr const char* kInsertAccount =
    "INSERT INTO accounts(kind, login_id, created_at) VALUES(?, ?, ?)";
constexpr const char* kFindAccount =
    "SELECT kind, login_id, display_name, created_at FROM accounts WHERE id = ?";
constexpr const char* kAccountExists = "SELECT 1 FROM accounts WHERE id = ?";
constexpr const char* kListAccounts =
    "SELECT id, kind, login_id, display_name, created_at FROM accounts WHERE id > ? "
    "ORDER BY id LIMIT ?";
// RETURNING gives the value after the increment: a counter at 41 becomes 42, and 42 comes back.
// The schema seeds the row with 0, so the first change is number 1.
constexpr const char* kNextChange =
    "UPDATE counters SET value = value + 1 WHERE name = 'change' RETURNING value";
constexpr const char* kSetName =
    "UPDATE accounts SET display_name = ?, name_change = ? WHERE id = ?";
// A hash that is already present is replaced, player and expiry included. A player without an
// account breaks the foreign key, which put_token reports as io_error and not as not_found.
constexpr const char* kPutToken =
    "INSERT OR REPLACE INTO tokens(hash, player, expires_at) VALUES(?, ?, ?)";
// A token is valid strictly before its expiry: with expires_at 100 it is found at 99 but not at
// 100, the same moment from which kDeleteTokens may remove it.
constexpr const char* kFindToken =
    "SELECT player, expires_at FROM tokens WHERE hash = ? AND expires_at > ?";
constexpr const char* kDeleteTokens = "DELETE FROM tokens WHERE expires_at <= ?";
constexpr const char* kListItems =
    "SELECT id, name, remaining FROM items WHERE player = ? ORDER BY id";
constexpr const char* kFirstItemNamed =
    "SELECT id, remaining FROM items WHERE player = ? AND name = ? ORDER BY id LIMIT 1";
constexpr const char* kAddUses = "UPDATE items SET remaining = remaining + ? WHERE id = ?";
constexpr const char* kInsertItem = "INSERT INTO items(player, name, remaining) VALUES(?, ?, ?)";
// Check and subtraction are one statement. No row comes back when the item does not exist, belongs
// to another player or has too few uses. An item that reaches 0 keeps its row, so list_items still
// returns it and a later grant can add to it.
constexpr const char* kConsume =
    "UPDATE items SET remaining = remaining - ? WHERE id = ? AND player = ? AND remaining >= ? "
    "RETURNING remaining";
constexpr const char* kItemUses = "SELECT remaining FROM items WHERE id = ? AND player = ?";
// daily_day holds the newest day claimed and only moves forward: after day 20, a claim for 20 or
// 19 changes no row, while 21 does. The column starts at the smallest 64-bit integer, so that a
// new account's first claim goes through.
constexpr const char* kClaimDay =
    "UPDATE accounts SET daily_day = ? WHERE id = ? AND daily_day < ?";
constexpr const char* kFindScore =
    "SELECT value, reached_at FROM scores WHERE statistic = ? AND player = ?";
// This overwrites an existing row whatever its value; submit_score makes the comparison
// beforehand. The row also takes the new change number, so a score appears in the feed once, at
// its latest change.
constexpr const char* kPutScore =
    "INSERT INTO scores(statistic, player, value, reached_at, change) VALUES(?, ?, ?, ?, ?) "
    "ON CONFLICT(statistic, player) DO UPDATE SET value = excluded.value, "
    "reached_at = excluded.reached_at, change = excluded.change";
// Ties go to the score reached first, then to the lower player id. The order is that of the index
// scores_by_rank, so the top rows can be read from it without sorting the whole statistic.
constexpr const char* kTopScores =
    "SELECT s.player, s.value, s.reached_at, a.display_name FROM scores s "
    "JOIN accounts a ON a.id = s.player WHERE s.statistic = ? "
    "ORDER BY s.value DESC, s.reached_at, s.player LIMIT ?";
constexpr const char* kScoreChanges =
    "SELECT statistic, player, value, reached_at, change FROM scores WHERE change > ? "
    "ORDER BY change LIMIT ?";
// Accounts whose name was never set carry name_change 0, which keeps them out of the feed for an
// "after" of 0 or more.
constexpr const char* kNameChanges =
    "SELECT id, display_name, name_change FROM accounts WHERE name_change > ? "
    "ORDER BY name_change LIMIT ?";
constexpr const char* kAddSupport =
    "INSERT INTO support_requests(requester_name, requester_email, subject, body, address, "
    "received_at) VALUES(?, ?, ?, ?, ?, ?)";
constexpr const char* kListSupport =
    "SELECT id, requester_name, requester_email, subject, body, address, received_at "
    "FROM support_requests WHERE received_at >= ? ORDER BY received_at, id";

constexpr const char* kAddCrash =
    "INSERT INTO crash_reports(player, user_id, version, platform, reason, breadcrumbs, "
    "backtrace, crashed_at, received_at) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)";
constexpr const char* kListCrashes =
    "SELECT id, player, user_id, version, platform, reason, breadcrumbs, backtrace, crashed_at, "
    "received_at FROM crash_reports WHERE received_at >= ? ORDER BY received_at, id";

// Bodies given to read() and write() use different connections, which under WAL lets reads go on
// while a batch is being written. A caller whose write was answered finds its own change in later
// reads, since the answer comes after the commit.
class SqliteStore final : public Store {
  public:
    Status open(const SqliteOptions& options) {
        if (Status s = writer_.open(options); !s.ok()) return s;
        if (Status s = migrate(); !s.ok()) return s;
        // At least one reader is opened even when the setting is zero or negative, because read()
        // would otherwise wait forever. The migration comes first, so the readers open a database
        // whose schema is complete.
        for (int i = 0; i < std::max(1, options.readers); ++i) {
            auto reader = std::make_unique<Connection>();
            if (Status s = reader->open(options); !s.ok()) return s;
            readers_.push_back(reader.get());
            owned_readers_.push_back(std::move(reader));
        }
        return Status::success();
    }

    Status schema_version(int& out) override {
        // The version is read on the write connection, so this lock keeps the query out of the
        // middle of a batch.
        std::lock_guard lock(write_mutex_);
        return read_version(out);
    }

    Status login(LoginKind kind, std::string_view login_id, bool create,
                 const std::vector<Grant>& grants, Micros now, LoginResult& out) override {
        // Lookup and insert happen in one write transaction, so two first logins with the same id
        // cannot both insert: the later one finds the account made by the earlier.
        return write([&](Connection& c) -> Status {
            out = LoginResult{};
            out.account.kind = kind;
            out.account.login_id = std::string(login_id);
            {
                Query q(c, kFindLogin);
                if (!q.ok()) return q.status();
                q.bind(static_cast<std::int64_t>(kind)).bind(login_id);
                Status s;
                if (q.step(s)) {
                    out.account.id = q.integer(0);
                    out.account.display_name = q.text(1);
                    out.account.created_at = q.integer(2);
                    return Status::success();
                }
                if (!s.ok()) return s;
            }
            if (!create) return Status::not_found("no account for that login");
            {
                Query q(c, kInsertAccount);
                if (!q.ok()) return q.status();
                q.bind(static_cast<std::int64_t>(kind)).bind(login_id).bind(now);
                if (Status s = q.run(); !s.ok()) return s;
            }
            // Read before the grants go in, since each item insert replaces the connection's last
            // row id.
            out.account.id = sqlite3_last_insert_rowid(c.db());
            out.account.created_at = now;
            out.newly_created = true;
            // Each grant gets a row of its own here, even when two share a name, whereas
            // grant_item adds to an existing row. A failure undoes the new account too, so none is
            // left with only part of its grants.
            for (const Grant& g : grants) {
                Query q(c, kInsertItem);
                if (!q.ok()) return q.status();
                q.bind(out.account.id).bind(g.name).bind(g.count);
                if (Status s = q.run(); !s.ok()) return s;
            }
            return Status::success();
        });
    }

    Status find_account(PlayerId player, Account& out) override {
        return read([&](Connection& c) -> Status {
            Query q(c, kFindAccount);
            if (!q.ok()) return q.status();
            q.bind(player);
            Status s;
            if (!q.step(s)) return s.ok() ? Status::not_found("no such player") : s;
            out.id = player;
            out.kind = static_cast<LoginKind>(q.integer(0));
            out.login_id = q.text(1);
            out.display_name = q.text(2);
            out.created_at = q.integer(3);
            return Status::success();
        });
    }

    // Pages by id: pass 0 first, as ids start at 1, then the id of the last account received. A
    // limit of 0 gives an empty list here, unlike in changes_since.
    Status list_accounts(PlayerId after_id, std::size_t limit, std::vector<Account>& out) override {
        return read([&](Connection& c) -> Status {
            out.clear();
            Query q(c, kListAccounts);
            if (!q.ok()) return q.status();
            q.bind(after_id).bind(static_cast<std::int64_t>(limit));
            Status s;
            while (q.step(s)) {
                out.push_back({q.integer(0), static_cast<LoginKind>(q.integer(1)), q.text(2),
                               q.text(3), q.integer(4)});
            }
            return s;
        });
    }

    Status set_display_name(PlayerId player, std::string_view name) override {
        return write([&](Connection& c) -> Status {
            // This check has to come before next_change: write() keeps what a body wrote when it
            // answers not_found, so a later check would use up a change number for a player who
            // does not exist.
            if (Status s = require_account(c, player); !s.ok()) return s;
            std::int64_t change = 0;
            if (Status s = next_change(c, change); !s.ok()) return s;
            Query q(c, kSetName);
            if (!q.ok()) return q.status();
            q.bind(name).bind(change).bind(player);
            return q.run();
        });
    }

    Status put_token(std::string_view token_hash, PlayerId player, Micros expires_at) override {
        return write([&](Connection& c) -> Status {
            Query q(c, kPutToken);
            if (!q.ok()) return q.status();
            q.bind(token_hash).bind(player).bind(expires_at);
            return q.run();
        });
    }

    Status find_token(std::string_view token_hash, Micros now, PlayerId& player,
                      Micros& expires_at) override {
        return read([&](Connection& c) -> Status {
            Query q(c, kFindToken);
            if (!q.ok()) return q.status();
            q.bind(token_hash).bind(now);
            Status s;
            if (!q.step(s)) return s.ok() ? Status::not_found("no valid token") : s;
            player = q.integer(0);
            expires_at = q.integer(1);
            return Status::success();
        });
    }

    Status delete_expired_tokens(Micros now, std::int64_t& removed) override {
        return write([&](Connection& c) -> Status {
            Query q(c, kDeleteTokens);
            if (!q.ok()) return q.status();
            q.bind(now);
            if (Status s = q.run(); !s.ok()) return s;
            removed = c.changes();
            return Status::success();
        });
    }

    Status list_items(PlayerId player, std::vector<InventoryItem>& out) override {
        return read([&](Connection& c) -> Status {
            out.clear();
            Query q(c, kListItems);
            if (!q.ok()) return q.status();
            q.bind(player);
            Status s;
            while (q.step(s)) out.push_back({q.integer(0), q.text(1), q.integer(2)});
            return s;
        });
    }

    Status grant_item(PlayerId player, std::string_view name, std::int64_t count,
                      InventoryItem& out) override {
        // A count of zero is let through: it adds an item with no uses if the player has none of
        // that name, and otherwise leaves the uses as they were.
        if (count < 0) return Status::invalid_argument("a grant is not negative");
        return write([&](Connection& c) -> Status {
            if (Status s = require_account(c, player); !s.ok()) return s;
            return grant_in(c, player, name, count, out);
        });
    }

    Status consume_item(PlayerId player, ItemInstanceId item, std::int64_t count,
                        ConsumeResult& out) override {
        if (count < 1) return Status::invalid_argument("a consume takes at least one use");
        return write([&](Connection& c) -> Status {
            out = ConsumeResult{};
            {
                Query q(c, kConsume);
                if (!q.ok()) return q.status();
                q.bind(count).bind(item).bind(player).bind(count);
                Status s;
                if (q.step(s)) {
                    out.outcome = ConsumeOutcome::kConsumed;
                    out.remaining_uses = q.integer(0);
                    return Status::success();
                }
                if (!s.ok()) return s;
            }
            // Reached when the update matched nothing; being in the same transaction, it reads the
            // count that the update saw. With 3 uses left and a count of 5, the answer is
            // kInsufficient with 3 remaining. If there is no row here either, out stays as
            // ConsumeResult{} made it and the status is still ok.
            Query q(c, kItemUses);
            if (!q.ok()) return q.status();
            q.bind(item).bind(player);
            Status s;
            if (q.step(s)) {
                out.outcome = ConsumeOutcome::kInsufficient;
                out.remaining_uses = q.integer(0);
            }
            return s;
        });
    }

    Status claim_daily_grant(PlayerId player, std::int64_t day, std::string_view name,
                             std::int64_t count, bool& granted) override {
        if (count < 0) return Status::invalid_argument("a grant is not negative");
        return write([&](Connection& c) -> Status {
            granted = false;
            if (Status s = require_account(c, player); !s.ok()) return s;
            {
                Query q(c, kClaimDay);
                if (!q.ok()) return q.status();
                q.bind(day).bind(player).bind(day);
                if (Status s = q.run(); !s.ok()) return s;
            }
            // No changed row means that this day or a later one was claimed before; that is a
            // normal answer with granted false. The count is read before grant_in, whose own
            // statements would replace it.
            if (c.changes() == 0) return Status::success();
            InventoryItem item;
            // If the grant fails, the rollback to the savepoint takes the claimed day back too, so
            // the claim can be made again.
            if (Status s = grant_in(c, player, name, count, item); !s.ok()) return s;
            granted = true;
            return Status::success();
        });
    }

    Status submit_score(PlayerId player, std::string_view statistic, std::int64_t value, Micros now,
                        ScoreUpdate& out) override {
        return write([&](Connection& c) -> Status {
            out = ScoreUpdate{};
            if (Status s = require_account(c, player); !s.ok()) return s;
            {
                Query q(c, kFindScore);
                if (!q.ok()) return q.status();
                q.bind(statistic).bind(player);
                Status s;
                if (q.step(s)) {
                    out.best = {player, q.integer(0), q.integer(1)};
                    // An equal value is no improvement, so the earlier reached_at stands: with 100
                    // stored, 90 and 100 return here and 101 goes on. Returning before next_change
                    // keeps such submissions out of the change feed.
                    if (out.best.value >= value) return Status::success();
                }
                if (!s.ok()) return s;
            }
            std::int64_t change = 0;
            if (Status s = next_change(c, change); !s.ok()) return s;
            Query q(c, kPutScore);
            if (!q.ok()) return q.status();
            q.bind(statistic).bind(player).bind(value).bind(now).bind(change);
            if (Status s = q.run(); !s.ok()) return s;
            out.improved = true;
            out.best = {player, value, now};
            return Status::success();
        });
    }

    Status find_score(PlayerId player, std::string_view statistic, Score& out) override {
        return read([&](Connection& c) -> Status {
            Query q(c, kFindScore);
            if (!q.ok()) return q.status();
            q.bind(statistic).bind(player);
            Status s;
            if (!q.step(s)) return s.ok() ? Status::not_found("no score") : s;
            out = {player, q.integer(0), q.integer(1)};
            return Status::success();
        });
    }

    Status top_scores(std::string_view statistic, std::size_t count,
                      std::vector<RankedScore>& out) override {
        return read([&](Connection& c) -> Status {
            out.clear();
            Query q(c, kTopScores);
            if (!q.ok()) return q.status();
            q.bind(statistic).bind(static_cast<std::int64_t>(count));
            Status s;
            while (q.step(s)) {
                // The rank is the list's size before the push, so the best score has rank 0, and
                // tied scores still get different ranks.
                out.push_back({static_cast<std::int64_t>(out.size()),
                               {q.integer(0), q.integer(1), q.integer(2)},
                               q.text(3)});
            }
            return s;
        });
    }

    Status changes_since(std::int64_t after, std::size_t limit, ChangeBatch& out) override {
        return read([&](Connection& c) -> Status {
            out = ChangeBatch{};
            // Stays at "after" when there is nothing newer, so the caller can pass last_change
            // back as the next "after" in either case.
            out.last_change = after;
            // One read transaction, so that both lists come from the same snapshot.
            if (Status s = c.exec("BEGIN"); !s.ok()) return s;
            Status s = read_changes(c, after, limit, out);
            // Runs even when reading failed, so that the connection does not go back to the pool
            // with its transaction open. An error from the COMMIT is reported only if there was
            // none before it.
            if (Status e = c.exec("COMMIT"); s.ok()) s = e;
            return s;
        });
    }

    Status add_support_request(const SupportRequest& r, std::int64_t& id) override {
        return write([&](Connection& c) -> Status {
            Query q(c, kAddSupport);
            if (!q.ok()) return q.status();
            q.bind(r.requester_name);
            if (r.requester_email) {
                q.bind(*r.requester_email);
            } else {
                q.bind_null();
            }
            q.bind(r.subject).bind(r.body).bind(r.address).bind(r.received_at);
            if (Status s = q.run(); !s.ok()) return s;
            id = sqlite3_last_insert_rowid(c.db());
            return Status::success();
        });
    }

    Status list_support_requests(Micros since, std::vector<SupportRequest>& out) override {
        return read([&](Connection& c) -> Status {
            out.clear();
            Query q(c, kListSupport);
            if (!q.ok()) return q.status();
            q.bind(since);
            Status s;
            while (q.step(s)) {
                SupportRequest r;
                r.id = q.integer(0);
                r.requester_name = q.text(1);
                if (!q.is_null(2)) r.requester_email = q.text(2);
                r.subject = q.text(3);
                r.body = q.text(4);
                r.address = q.text(5);
                r.received_at = q.integer(6);
                out.push_back(std::move(r));
            }
            return s;
        });
    }

    Status add_crash_report(const CrashReport& r, std::int64_t& id) override {
        return write([&](Connection& c) -> Status {
            Query q(c, kAddCrash);
            if (!q.ok()) return q.status();
            q.bind(r.player).bind(r.user_id).bind(r.version).bind(r.platform).bind(r.reason);
            // The breadcrumbs are kept in one column as joined text, which list_crash_reports
            // splits again, so the two text_lines functions have to change together.
            q.bind(text_lines::join(r.breadcrumbs)).bind(r.backtrace).bind(r.crashed_at);
            q.bind(r.received_at);
            if (Status s = q.run(); !s.ok()) return s;
            id = sqlite3_last_insert_rowid(c.db());
            return Status::success();
        });
    }

    Status list_crash_reports(Micros since, std::vector<CrashReport>& out) override {
        return read([&](Connection& c) -> Status {
            out.clear();
            Query q(c, kListCrashes);
            if (!q.ok()) return q.status();
            q.bind(since);
            Status s;
            while (q.step(s)) {
                CrashReport r;
                r.id = q.integer(0);
                r.player = q.integer(1);
                r.user_id = q.text(2);
                r.version = q.text(3);
                r.platform = q.text(4);
                r.reason = q.text(5);
                r.breadcrumbs = text_lines::split(q.text(6));
                r.backtrace = q.text(7);
                r.crashed_at = q.integer(8);
                r.received_at = q.integer(9);
                out.push_back(std::move(r));
            }
            return s;
        });
    }

  private:
    // The caller must hold write_mutex_, as schema_version and migrate do, because this uses the
    // writer.
    Status read_version(int& out) {
        Query q(writer_, "PRAGMA user_version");
        if (!q.ok()) return q.status();
        Status s;
        if (!q.step(s)) return s.ok() ? Status::corruption("no schema version") : s;
        out = static_cast<int>(q.integer(0));
        return Status::success();
    }

    Status migrate() {
        std::lock_guard lock(write_mutex_);
        for (;;) {
            // IMMEDIATE takes the write lock before the version is read, so of two processes
            // starting together one waits and then sees the steps already done. Each pass runs one
            // step: a new database is read as 0, then 1, then 2, and the third pass commits an
            // empty transaction and returns.
            if (Status s = writer_.exec("BEGIN IMMEDIATE"); !s.ok()) return s;
            int version = 0;
            Status s = read_version(version);
            if (s.ok() && version > kSchemaVersion) {
                s = Status::invalid_argument("the database is of a newer schema (" +
                                             std::to_string(version) + ") than this program");
            }
            if (!s.ok() || version == kSchemaVersion) {
                (void)writer_.exec(s.ok() ? "COMMIT" : "ROLLBACK");
                return s;
            }
            // The version is also the index of the next step: version 1 runs kMigrations[1]. Step
            // and new version number commit together, so an interruption leaves the database at a
            // whole version.
            s = writer_.exec(kMigrations[version]);
            if (s.ok()) {
                // The version is a literal of this file, not outside input.
                const std::string set = "PRAGMA user_version=" + std::to_string(version + 1);
                // This must go through exec: prepare would keep the address of a local string as
                // its cache key after the string is gone.
                s = writer_.exec(set.c_str());
            }
            if (s.ok()) s = writer_.exec("COMMIT");
            if (!s.ok()) {
                (void)writer_.exec("ROLLBACK");
                return s;
            }
        }
    }

    // Runs `body` on the write connection inside an IMMEDIATE transaction, as its own savepoint:
    // its writes are kept when it succeeds (or answers not_found, having written nothing) and
    // undone otherwise. Concurrent writes share transactions (group commit): whoever finds no
    // commit in progress takes every write queued so far, runs each in turn, commits once and
    // wakes their callers. Each caller returns only after the commit that holds its write, so
    // an answered write is durable, while one sync to disk serves many writes.
    template <typename Body>
    Status write(Body&& body) {
        // This lives on the caller's stack and the body captures the caller's variables by
        // reference, though another thread may run it. That works because the caller does not
        // leave before done is set. A body must not call write() itself: it would wait for the
        // very batch it is part of.
        PendingWrite pending{
            std::function<Status(Connection&)>(std::forward<Body>(body)), {}, false};
        std::unique_lock lock(queue_mutex_);
        queue_.push_back(&pending);
        while (!pending.done) {
            if (committing_) {
                queue_cv_.wait(lock);
                continue;
            }
            committing_ = true;
            std::vector<PendingWrite*> batch;
            // Taking the whole queue leaves it empty for writes that arrive during the commit. If
            // A commits alone while B, C and D queue up, one of those three then commits all of
            // them together.
            batch.swap(queue_);
            lock.unlock();
            run_batch(batch);
            lock.lock();
            // The flags are set under the same lock that clears committing_. So whoever finds no
            // commit in progress and is not done knows that its write is still queued, and the
            // batch it takes includes its own.
            for (PendingWrite* w : batch) w->done = true;
            committing_ = false;
            // All waiters are woken, because callers that are finished and those that could lead
            // the next batch wait on the same condition.
            queue_cv_.notify_all();
        }
        return pending.result;
    }

    struct PendingWrite {
        std::function<Status(Connection&)> body;
        Status result;
        bool done = false;
    };

    void run_batch(const std::vector<PendingWrite*>& batch) {
        std::lock_guard lock(write_mutex_);
        // Taking the write lock at the start means that bodies which read and then write, such as
        // submit_score, cannot find another process's write in between. If it cannot be had, the
        // whole batch gets that error and no body runs.
        if (Status s = writer_.run_kept("BEGIN IMMEDIATE"); !s.ok()) {
            for (PendingWrite* w : batch) w->result = s;
            return;
        }
        for (PendingWrite* w : batch) {
            if (Status s = writer_.run_kept("SAVEPOINT one_write"); !s.ok()) {
                w->result = s;
                continue;
            }
            w->result = w->body(writer_);
            // ROLLBACK TO undoes the writes but leaves the savepoint in place, so the RELEASE is
            // needed in both cases. Only this one write is undone; the others in the batch go on.
            if (!w->result.ok() && w->result.code() != Status::Code::kNotFound) {
                (void)writer_.run_kept("ROLLBACK TO one_write");
            }
            (void)writer_.run_kept("RELEASE one_write");
        }
        // A failed commit replaces every result in the batch, successes included, as none of the
        // writes was kept. Since bodies fill their outputs before this point, outputs count only
        // when the status is ok. The ROLLBACK closes a transaction that the failed COMMIT may have
        // left open, which would make the next BEGIN fail.
        if (Status c = writer_.run_kept("COMMIT"); !c.ok()) {
            (void)writer_.exec("ROLLBACK");
            for (PendingWrite* w : batch) w->result = c;
        }
    }

    template <typename Body>
    Status read(Body&& body) {
        // Lends one connection to the body, waiting without a time limit until one is free. A body
        // must not call read() again: with a pool of one it would wait for the connection it holds
        // itself.
        Connection* c = nullptr;
        {
            std::unique_lock lock(reader_mutex_);
            reader_free_.wait(lock, [&] { return !readers_.empty(); });
            c = readers_.back();
            readers_.pop_back();
        }
        Status s = body(*c);
        {
            std::lock_guard lock(reader_mutex_);
            readers_.push_back(c);
        }
        reader_free_.notify_one();
        return s;
    }

    static Status require_account(Connection& c, PlayerId player) {
        Query q(c, kAccountExists);
        if (!q.ok()) return q.status();
        q.bind(player);
        Status s;
        if (q.step(s)) return Status::success();
        return s.ok() ? Status::not_found("no such player") : s;
    }

    // Call this in the same write as the row that takes the number. Writers run one at a time, so
    // numbers become visible in rising order, and a reader that has seen 42 cannot later meet a
    // new 41.
    static Status next_change(Connection& c, std::int64_t& out) {
        Query q(c, kNextChange);
        if (!q.ok()) return q.status();
        Status s;
        if (!q.step(s)) return s.ok() ? Status::corruption("no change counter") : s;
        out = q.integer(0);
        return q.run();
    }

    // Adds to the player's item of that name with the lowest id, or inserts one if there is none.
    // It runs inside the caller's write, which keeps other writers out between the lookup and the
    // update.
    static Status grant_in(Connection& c, PlayerId player, std::string_view name,
                           std::int64_t count, InventoryItem& out) {
        bool found = false;
        {
            Query q(c, kFirstItemNamed);
            if (!q.ok()) return q.status();
            q.bind(player).bind(name);
            Status s;
            if (q.step(s)) {
                // The new total is worked out from the row just read: 3 uses and a grant of 2
                // report 5, which is what kAddUses then stores.
                out = {q.integer(0), std::string(name), q.integer(1) + count};
                found = true;
            } else if (!s.ok()) {
                return s;
            }
        }
        if (found) {
            Query q(c, kAddUses);
            if (!q.ok()) return q.status();
            q.bind(count).bind(out.instance_id);
            return q.run();
        }
        Query q(c, kInsertItem);
        if (!q.ok()) return q.status();
        q.bind(player).bind(name).bind(count);
        if (Status s = q.run(); !s.ok()) return s;
        out = {sqlite3_last_insert_rowid(c.db()), std::string(name), count};
        return Status::success();
    }

    static Status read_changes(Connection& c, std::int64_t after, std::size_t limit,
                               ChangeBatch& out) {
        // SQLite takes a negative LIMIT as no limit, so 0 means everything here. Each list is
        // fetched up to the full limit, since the earliest changes may all lie in one of them.
        const std::int64_t fetch = limit == 0 ? -1 : static_cast<std::int64_t>(limit);
        {
            Query q(c, kScoreChanges);
            if (!q.ok()) return q.status();
            q.bind(after).bind(fetch);
            Status s;
            while (q.step(s)) {
                out.scores.push_back(
                    {q.text(0), {q.integer(1), q.integer(2), q.integer(3)}, q.integer(4)});
            }
            if (!s.ok()) return s;
        }
        {
            Query q(c, kNameChanges);
            if (!q.ok()) return q.status();
            q.bind(after).bind(fetch);
            Status s;
            while (q.step(s)) out.names.push_back({q.integer(0), q.text(1), q.integer(2)});
            if (!s.ok()) return s;
        }
        trim_to_limit(limit, out);
        return Status::success();
    }

    // Keeps the first `limit` changes of both lists together and sets last_change to the
    // newest change kept.
    static void trim_to_limit(std::size_t limit, ChangeBatch& out) {
        // Merges the two lists, both sorted by change. With limit 2, scores at 5 and 8 and names
        // at 6 and 7, it keeps 5 and 6 and sets last_change to 6; the next call after 6 then
        // brings 7 and 8. Numbers come from one counter, so the lists share none and no tie
        // arises.
        std::size_t si = 0, ni = 0;
        const std::size_t total = out.scores.size() + out.names.size();
        const std::size_t keep = limit == 0 ? total : std::min(limit, total);
        for (std::size_t k = 0; k < keep; ++k) {
            const bool take_score =
                ni >= out.names.size() ||
                (si < out.scores.size() && out.scores[si].change < out.names[ni].change);
            out.last_change = take_score ? out.scores[si++].change : out.names[ni++].change;
        }
        out.scores.resize(si);
        out.names.resize(ni);
    }

    Connection writer_;
    // Guards writer_. It is taken only while queue_mutex_ is released, so that callers can still
    // queue writes during a commit.
    std::mutex write_mutex_;
    // Guards queue_, committing_ and the done flags of the waiting writes.
    std::mutex queue_mutex_;
    std::condition_variable queue_cv_;
    std::vector<PendingWrite*> queue_;
    bool committing_ = false;
    // Owns the readers for the store's whole life, while readers_ below lists only those free at
    // the moment.
    std::vector<std::unique_ptr<Connection>> owned_readers_;
    std::vector<Connection*> readers_;
    std::mutex reader_mutex_;
    std::condition_variable reader_free_;
};

}  // namespace

Status open_sqlite_store(const SqliteOptions& options, std::unique_ptr<Store>& out) {
    auto store = std::make_unique<SqliteStore>();
    // On failure out is left as it was, and the half-opened store closes its connections as it is
    // destroyed.
    if (Status s = store->open(options); !s.ok()) return s;
    out = std::move(store);
    return Status::success();
}

}  // namespace lumenta::server
