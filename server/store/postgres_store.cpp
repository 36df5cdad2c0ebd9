/*
 * Implements the Store interface on PostgreSQL: accounts, tokens, items, scores, a change feed,
 * support requests and crash reports. Opening parses the URL, connects once and migrates the
 * schema before the caller receives the store. After that, methods bind values to the constant
 * statements and pass a lambda to read(), write_one() or transact(), which lease a connection and
 * decide when the lambda may run again. A lambda can therefore run several times and must set its
 * outputs afresh on each run. Score and name writes leave negative tickets that changes_since()
 * turns into final numbers before it reads.
 */
#include "server/store/postgres_store.h"

#include <algorithm>
#include <charconv>
#include <utility>
#include <vector>

#include "server/store/postgres_factory.h"
#include "server/store/postgres_pool.h"
#include "server/store/postgres_schema.h"
#include "server/store/text_lines.h"

namespace lumenta::server {
namespace {

using pg::Connection;
using pg::Failure;
using pg::Params;
using pg::Result;
using pg::Statement;

// The key of the advisory lock that makes concurrent openings migrate one at a time ("lumenta"
// in ASCII); advisory locks are per database.
constexpr const char* kLockSchema = "SELECT pg_advisory_xact_lock(108758268883297)";
// A migration may rewrite large tables: it is not held to the busy timeout, and it waits long
// for another process's migration.
constexpr const char* kMigrationTimeouts =
    "SET LOCAL statement_timeout = 0; SET LOCAL lock_timeout = '600s'";
// Creating the table even with IF NOT EXISTS can collide when two sessions do it at once, so
// migrate() runs this only after it holds the advisory lock.
constexpr const char* kVersionTable =
    "CREATE TABLE IF NOT EXISTS schema_version(version INTEGER NOT NULL)";

constexpr Statement kReadVersion{"read_version", "SELECT version FROM schema_version"};
constexpr Statement kInsertVersion{"insert_version",
                                   "INSERT INTO schema_version(version) VALUES($1)"};
constexpr Statement kUpdateVersion{"update_version", "UPDATE schema_version SET version = $1"};

constexpr Statement kFindLogin{
    "find_login",
    "SELECT id, display_name, created_at FROM accounts WHERE kind = $1 AND login_id = $2"};
// When the pair already exists, DO NOTHING returns no row instead of raising a unique violation,
// so the transaction stays usable and login() can read the existing account in it.
constexpr Statement kInsertAccount{
    "insert_account",
    "INSERT INTO accounts(kind, login_id, created_at) VALUES($1, $2, $3) "
    "ON CONFLICT (kind, login_id) DO NOTHING RETURNING id"};
constexpr Statement kFindAccount{
    "find_account", "SELECT kind, login_id, display_name, created_at FROM accounts WHERE id = $1"};
// This lock strength conflicts with itself and with the UPDATE of kClaimDay, so grants and daily
// claims of one player queue. It does not block the foreign key checks of rows that refer to the
// account.
constexpr Statement kLockAccount{"lock_account",
                                 "SELECT 1 FROM accounts WHERE id = $1 FOR NO KEY UPDATE"};
// Pages by key: the caller passes the last id it saw, and accounts created meanwhile do not shift
// the pages as an offset would.
constexpr Statement kListAccounts{
    "list_accounts",
    "SELECT id, kind, login_id, display_name, created_at FROM accounts WHERE id > $1 "
    "ORDER BY id LIMIT $2"};
// The negated ticket marks the rename as pending; it becomes a positive number in kNumberPending.
// The default of 0 means no rename yet and is neither pending nor a change.
constexpr Statement kSetName{
    "set_name",
    "UPDATE accounts SET display_name = $1, name_change = -nextval('change_tickets') "
    "WHERE id = $2"};
constexpr Statement kPutToken{
    "put_token",
    "INSERT INTO tokens(hash, player, expires_at) VALUES($1, $2, $3) ON CONFLICT (hash) "
    "DO UPDATE SET player = excluded.player, expires_at = excluded.expires_at"};
// The strict comparison mirrors the <= of kDeleteTokens: a token whose expires_at equals now is
// already invalid here and is removed there, so no token falls between the two.
constexpr Statement kFindToken{
    "find_token", "SELECT player, expires_at FROM tokens WHERE hash = $1 AND expires_at > $2"};
constexpr Statement kDeleteTokens{"delete_tokens", "DELETE FROM tokens WHERE expires_at <= $1"};
constexpr Statement kListItems{
    "list_items", "SELECT id, name, remaining FROM items WHERE player = $1 ORDER BY id"};
// No constraint makes a name unique per player, so there may be several rows. Ordering by id makes
// every later grant add to the oldest of them.
constexpr Statement kFirstItemNamed{
    "first_item_named",
    "SELECT id, remaining FROM items WHERE player = $1 AND name = $2 ORDER BY id LIMIT 1"};
constexpr Statement kAddUses{
    "add_uses", "UPDATE items SET remaining = remaining + $1 WHERE id = $2 RETURNING remaining"};
constexpr Statement kInsertItem{
    "insert_item", "INSERT INTO items(player, name, remaining) VALUES($1, $2, $3) RETURNING id"};
// The row lock of the UPDATE and its re-check of the condition on the newest row make
// concurrent consumes queue on the item, each seeing what the one before it left.
constexpr Statement kConsume{
    "consume",
    "UPDATE items SET remaining = remaining - $1 WHERE id = $2 AND player = $3 "
    "AND remaining >= $1 RETURNING remaining"};
// Read after kConsume changed nothing, to tell a missing item from one with too few uses. The
// player is part of the condition, so another player's item counts as missing.
constexpr Statement kItemUses{"item_uses",
                              "SELECT remaining FROM items WHERE id = $1 AND player = $2"};
// Days only move forward. With 100 recorded, a claim of 100 or 99 returns no row, and 101 returns
// one. The column's default is the smallest BIGINT, so the first claim of any later day passes.
constexpr Statement kClaimDay{
    "claim_day",
    "UPDATE accounts SET daily_day = $1 WHERE id = $2 AND daily_day < $1 RETURNING id"};
constexpr Statement kAccountExists{"account_exists", "SELECT 1 FROM accounts WHERE id = $1"};
constexpr Statement kFindScore{
    "find_score", "SELECT value, reached_at FROM scores WHERE statistic = $1 AND player = $2"};
// Writes the score only when it beats the stored one, in one statement: the row lock and the
// re-check of the condition on the newest row make concurrent submissions of one player queue,
// and the highest stays. The change it makes holds a provisional ticket until numbered.
constexpr Statement kPutScore{
    "put_score",
    "INSERT INTO scores(statistic, player, value, reached_at, change) "
    "VALUES($1, $2, $3, $4, -nextval('change_tickets')) "
    "ON CONFLICT (statistic, player) DO UPDATE SET value = excluded.value, "
    "reached_at = excluded.reached_at, change = excluded.change "
    "WHERE scores.value < excluded.value RETURNING 1"};
// Equal values rank by who reached them first, then by player id, which makes the order total and
// repeatable. The order is that of the index scores_by_rank.
constexpr Statement kTopScores{
    "top_scores",
    "SELECT s.player, s.value, s.reached_at, a.display_name FROM scores s "
    "JOIN accounts a ON a.id = s.player WHERE s.statistic = $1 "
    "ORDER BY s.value DESC, s.reached_at, s.player LIMIT $2"};
// Change numbers are given after commit. A write commits on its own with a provisional
// ticket (the negated next value of a sequence, taken without any lock, so that concurrent
// writers share the database's group commit); a reader, before it reads, numbers every
// committed write still holding a ticket: under the counter's row lock, in the order of the
// tickets, from the counter up, in one transaction. Readers number one at a time, and a write
// that commits after a numbering gets a number above all of it, so a reader that has seen
// number n has seen every number below n.
constexpr Statement kAnyPending{"any_pending",
                                "SELECT EXISTS(SELECT 1 FROM scores WHERE change < 0) OR "
                                "EXISTS(SELECT 1 FROM accounts WHERE name_change < 0)"};
// Taking this row lock first is what makes numberings run one at a time; it is held until the
// transaction ends.
constexpr Statement kLockCounter{"lock_counter",
                                 "SELECT value FROM counters WHERE name = 'change' FOR UPDATE"};
// Tickets are negative, so descending order puts the oldest first. With the counter at 10 and
// tickets -3 and -5, the row with -3 gets 11 and the one with -5 gets 12. Both UPDATEs draw from
// the same n, so scores and names share one number series. The result counts n, the numbers given
// out, by which the counter must then advance.
constexpr Statement kNumberPending{
    "number_pending",
    "WITH p AS (SELECT 0 AS kind, statistic, player, change AS ticket FROM scores "
    "WHERE change < 0 UNION ALL SELECT 1, '', id, name_change FROM accounts "
    "WHERE name_change < 0), "
    "n AS (SELECT kind, statistic, player, $1::bigint + row_number() OVER (ORDER BY ticket DESC) "
    "AS number FROM p), "
    "s AS (UPDATE scores x SET change = n.number FROM n WHERE n.kind = 0 "
    "AND x.statistic = n.statistic AND x.player = n.player AND x.change < 0 RETURNING 1), "
    "a AS (UPDATE accounts x SET name_change = n.number FROM n WHERE n.kind = 1 "
    "AND x.id = n.player AND x.name_change < 0 RETURNING 1) "
    "SELECT count(*) FROM n"};
constexpr Statement kSetCounter{"set_counter",
                                "UPDATE counters SET value = $1 WHERE name = 'change'"};
// One statement, so both kinds of change come from one snapshot: a reader that sees change n
// sees every change below it. LIMIT NULL is no limit.
constexpr Statement kChanges{
    "changes",
    "(SELECT 0 AS kind, statistic, player, value, reached_at, change FROM scores "
    "WHERE change > $1 ORDER BY change LIMIT $2) UNION ALL "
    "(SELECT 1, display_name, id, 0, 0, name_change FROM accounts "
    "WHERE name_change > $1 ORDER BY name_change LIMIT $2) ORDER BY change LIMIT $2"};
// The order of the columns is the order in which add_support_request() adds its parameters; change
// both together.
constexpr Statement kAddSupport{
    "add_support",
    "INSERT INTO support_requests(requester_name, requester_email, subject, body, address, "
    "received_at) VALUES($1, $2, $3, $4, $5, $6) RETURNING id"};
constexpr Statement kListSupport{
    "list_support",
    "SELECT id, requester_name, requester_email, subject, body, address, received_at "
    "FROM support_requests WHERE received_at >= $1 ORDER BY received_at, id"};

// Nine parameters, bound by position in add_crash_report(). kListCrashes returns id first, which
// shifts the same fields by one when they are read back.
constexpr Statement kAddCrash{
    "add_crash",
    "INSERT INTO crash_reports(player, user_id, version, platform, reason, breadcrumbs, "
    "backtrace, crashed_at, received_at) VALUES($1, $2, $3, $4, $5, $6, $7, $8, $9) "
    "RETURNING id"};
constexpr Statement kListCrashes{
    "list_crashes",
    "SELECT id, player, user_id, version, platform, reason, breadcrumbs, backtrace, crashed_at, "
    "received_at FROM crash_reports WHERE received_at >= $1 ORDER BY received_at, id"};

// Counts all runs including the first, so a body is repeated at most four times.
constexpr int kAttempts = 5;

// The pool is the only member, so the store keeps no state of its own between calls and each call
// works on its own leased connection. Ordering between concurrent calls comes from row locks in
// the database, not from a lock here.
class PostgresStore final : public Store {
  public:
    explicit PostgresStore(const PostgresOptions& options)
        : pool_(options.url, options.pool_size,
                std::chrono::milliseconds(options.busy_timeout_ms)) {}

    Status open() {
        // The first connection tells a wrong address or password at once.
        pg::Pool::Lease c;
        if (Status s = pool_.acquire(c); !s.ok()) return s;
        // Gives the connection back before migrating. transact() takes its own lease, and with a
        // pool of one it would otherwise wait for this one until the busy timeout.
        c = {};
        return migrate();
    }

    Status schema_version(int& out) override {
        return read([&](Connection& c) -> Status {
            Result r;
            if (Status s = c.run(kReadVersion, Params(), r); !s.ok()) return s;
            std::int64_t v = 0;
            // An empty schema_version table is reported as corruption, since int64() refuses a row
            // that is not there.
            if (Status s = r.int64(0, 0, v); !s.ok()) return s;
            out = static_cast<int>(v);
            return Status::success();
        });
    }

    Status login(LoginKind kind, std::string_view login_id, bool create,
                 const std::vector<Grant>& grants, Micros now, LoginResult& out) override {
        out = LoginResult{};
        // find_login() fills only the id, name and creation time, so the two fields the caller
        // already knows are set here.
        out.account.kind = kind;
        out.account.login_id = std::string(login_id);
        bool found = false;
        // Most logins find their account: one read, no transaction.
        Status looked =
            read([&](Connection& c) { return find_login(c, kind, login_id, out, found); });
        if (!looked.ok() || found) return looked;
        if (!create) return Status::not_found("no account for that login");
        // The account and its starting items commit together, so no account is left with only part
        // of its grants. A retry starts again from the insert, because the failed attempt was
        // rolled back.
        return transact([&](Connection& c) -> Status {
            Result r;
            Params p;
            p.add(static_cast<std::int64_t>(kind)).add(login_id).add(now);
            if (Status s = c.run(kInsertAccount, p, r); !s.ok()) return s;
            // The insert waits for a concurrent insert of the same pair to finish, so by now that
            // account is committed. At PostgreSQL's default isolation level, the next statement
            // sees it. No grants are made on this path: they belong to the login that created the
            // account.
            if (r.rows() == 0) {
                // Another login of the same pair created it first.
                out.newly_created = false;
                if (Status s = find_login(c, kind, login_id, out, found); !s.ok()) return s;
                return found ? Status::success()
                             : Status::corruption("an account was refused yet is not there");
            }
            if (Status s = r.int64(0, 0, out.account.id); !s.ok()) return s;
            out.account.created_at = now;
            out.account.display_name.clear();
            out.newly_created = true;
            // Each grant becomes its own row, even when two carry the same name; grant_in(), by
            // contrast, adds to an existing row.
            for (const Grant& g : grants) {
                Params gp;
                gp.add(out.account.id).add(std::string_view(g.name)).add(g.count);
                if (Status s = c.run(kInsertItem, gp); !s.ok()) return s;
            }
            return Status::success();
        });
    }

    Status find_account(PlayerId player, Account& out) override {
        return read([&](Connection& c) -> Status {
            Result r;
            if (Status s = c.run(kFindAccount, Params().add(player), r); !s.ok()) return s;
            if (r.rows() == 0) return Status::not_found("no such player");
            // The row starts with kind, so the first column is 0 and the id is the one asked for.
            // list_accounts() selects the id ahead of it and passes 1.
            return account_from(r, 0, player, 0, out);
        });
    }

    Status list_accounts(PlayerId after_id, std::size_t limit, std::vector<Account>& out) override {
        return read([&](Connection& c) -> Status {
            out.clear();
            Result r;
            Params p;
            p.add(after_id).add(static_cast<std::int64_t>(limit));
            if (Status s = c.run(kListAccounts, p, r); !s.ok()) return s;
            // Sized up front so that account_from() fills each element in place. After an error
            // part way, the remaining elements are still default ones; the list is meaningful only
            // on success.
            out.resize(static_cast<std::size_t>(r.rows()));
            for (int i = 0; i < r.rows(); ++i) {
                std::int64_t id = 0;
                if (Status s = r.int64(i, 0, id); !s.ok()) return s;
                if (Status s = account_from(r, i, id, 1, out[static_cast<std::size_t>(i)]); !s.ok())
                    return s;
            }
            return Status::success();
        });
    }

    Status set_display_name(PlayerId player, std::string_view name) override {
        // Setting the same name twice leaves the same name, which is what write_one() asks for. A
        // repeat only draws a newer ticket.
        return write_one([&](Connection& c) -> Status {
            Result r;
            if (Status s = c.run(kSetName, Params().add(name).add(player), r); !s.ok()) return s;
            // An UPDATE of an unknown id succeeds and changes no rows, so the count is the only
            // sign of a missing player.
            return r.affected() == 0 ? Status::not_found("no such player") : Status::success();
        });
    }

    Status put_token(std::string_view token_hash, PlayerId player, Micros expires_at) override {
        return transact([&](Connection& c) {
            // Storing the same hash again replaces its player and expiry. An unknown player breaks
            // the foreign key, which Connection::check turns into not_found.
            return c.run(kPutToken, Params().add(token_hash).add(player).add(expires_at));
        });
    }

    Status find_token(std::string_view token_hash, Micros now, PlayerId& player,
                      Micros& expires_at) override {
        return read([&](Connection& c) -> Status {
            Result r;
            if (Status s = c.run(kFindToken, Params().add(token_hash).add(now), r); !s.ok())
                return s;
            if (r.rows() == 0) return Status::not_found("no valid token");
            if (Status s = r.int64(0, 0, player); !s.ok()) return s;
            return r.int64(0, 1, expires_at);
        });
    }

    Status delete_expired_tokens(Micros now, std::int64_t& removed) override {
        return transact([&](Connection& c) -> Status {
            Result r;
            if (Status s = c.run(kDeleteTokens, Params().add(now), r); !s.ok()) return s;
            // Comes from the command's row count, since the DELETE returns no rows.
            removed = r.affected();
            return Status::success();
        });
    }

    Status list_items(PlayerId player, std::vector<InventoryItem>& out) override {
        return read([&](Connection& c) -> Status {
            // Cleared inside the body, so a second run after a lost connection does not append to
            // the first run's rows.
            out.clear();
            Result r;
            if (Status s = c.run(kListItems, Params().add(player), r); !s.ok()) return s;
            for (int i = 0; i < r.rows(); ++i) {
                InventoryItem item;
                item.name = r.text(i, 1);
                if (Status s = r.int64(i, 0, item.instance_id); !s.ok()) return s;
                if (Status s = r.int64(i, 2, item.remaining_uses); !s.ok()) return s;
                out.push_back(std::move(item));
            }
            return Status::success();
        });
    }

    Status grant_item(PlayerId player, std::string_view name, std::int64_t count,
                      InventoryItem& out) override {
        // Zero is allowed: it adds nothing to an existing item, or creates one with no uses left.
        if (count < 0) return Status::invalid_argument("a grant is not negative");
        return transact([&](Connection& c) -> Status {
            // The account's lock queues grants of one player, so that two first grants of a
            // name make one item.
            Result r;
            if (Status s = c.run(kLockAccount, Params().add(player), r); !s.ok()) return s;
            if (r.rows() == 0) return Status::not_found("no such player");
            return grant_in(c, player, name, count, out);
        });
    }

    Status consume_item(PlayerId player, ItemInstanceId item, std::int64_t count,
                        ConsumeResult& out) override {
        if (count < 1) return Status::invalid_argument("a consume takes at least one use");
        // Taking uses is not repeatable, so this goes through transact() and not write_one(): when
        // the answer to COMMIT is lost, the caller gets an error, and the uses are not taken a
        // second time.
        return transact([&](Connection& c) -> Status {
            out = ConsumeResult{};
            Result r;
            if (Status s = c.run(kConsume, Params().add(count).add(item).add(player), r); !s.ok())
                return s;
            // With 5 uses left, taking 3 returns a row holding 2. Taking 3 again matches nothing,
            // because 2 >= 3 fails, and falls through to the lookup below.
            if (r.rows() > 0) {
                out.outcome = ConsumeOutcome::kConsumed;
                return r.int64(0, 0, out.remaining_uses);
            }
            if (Status s = c.run(kItemUses, Params().add(item).add(player), r); !s.ok()) return s;
            // Having no such item is an outcome and not an error, so the call succeeds and the
            // caller must look at the outcome.
            if (r.rows() == 0) return Status::success();  // kNotFound
            out.outcome = ConsumeOutcome::kInsufficient;
            return r.int64(0, 0, out.remaining_uses);
        });
    }

    Status claim_daily_grant(PlayerId player, std::int64_t day, std::string_view name,
                             std::int64_t count, bool& granted) override {
        if (count < 0) return Status::invalid_argument("a grant is not negative");
        return transact([&](Connection& c) -> Status {
            granted = false;
            // The UPDATE locks the account: a concurrent claim of the same day waits, then
            // finds the day recorded and grants nothing.
            Result r;
            if (Status s = c.run(kClaimDay, Params().add(day).add(player), r); !s.ok()) return s;
            // No row has two possible causes: the day, or a later one, is already recorded, or the
            // player does not exist. Only the second is an error; the first succeeds with granted
            // false.
            if (r.rows() == 0) {
                if (Status s = c.run(kAccountExists, Params().add(player), r); !s.ok()) return s;
                return r.rows() == 0 ? Status::not_found("no such player") : Status::success();
            }
            InventoryItem item;
            // The UPDATE above already holds the account lock that grant_in() requires. If the
            // grant fails, the rollback also undoes the recorded day, so the player can claim it
            // again.
            if (Status s = grant_in(c, player, name, count, item); !s.ok()) return s;
            granted = true;
            return Status::success();
        });
    }

    Status submit_score(PlayerId player, std::string_view statistic, std::int64_t value, Micros now,
                        ScoreUpdate& out) override {
        out = ScoreUpdate{};
        // A score that does not beat the stored best writes nothing; a plain read tells (a
        // concurrent submission can only raise the best, which keeps the answer right).
        bool found = false;
        Status looked =
            read([&](Connection& c) { return best_score(c, player, statistic, out, found); });
        if (!looked.ok()) return looked;
        // With a stored best of 80, a submission of 50 or of 80 ends here without a write. It
        // draws no ticket and causes no entry in the change feed.
        if (found && out.best.value >= value) return Status::success();
        return write_one([&](Connection& c) -> Status {
            // Discards what the earlier read, or an earlier run of this body, left in out.
            out = ScoreUpdate{};
            Result r;
            Params p;
            p.add(statistic).add(player).add(value).add(now);
            if (Status s = c.run(kPutScore, p, r); !s.ok()) {
                // No statement runs between the failure and this test, so last_failure() still
                // describes kPutScore. write_one() then sees kForeignKey and returns without
                // another run.
                return c.last_failure() == Failure::kForeignKey
                           ? Status::not_found("no such player")
                           : s;
            }
            if (r.rows() == 0) {
                // A concurrent submission stored at least as much first, or this very one did
                // on a connection lost before its answer came.
                bool there = false;
                if (Status s = best_score(c, player, statistic, out, there); !s.ok()) return s;
                if (!there) return Status::corruption("a score was kept yet is not there");
                // Equal value and time are taken as this submission's own earlier write. If value
                // 90 at time T was stored but the connection died before the answer, the second
                // run finds 90 at T and reports an improvement; 95, or 90 at another time, reports
                // none.
                out.improved = out.best.value == value && out.best.reached_at == now;
                return Status::success();
            }
            out.improved = true;
            out.best = {player, value, now};
            return Status::success();
        });
    }

    Status find_score(PlayerId player, std::string_view statistic, Score& out) override {
        // Reads into a local, so out keeps its old content when the read fails or finds no score.
        ScoreUpdate best;
        bool found = false;
        Status s =
            read([&](Connection& c) { return best_score(c, player, statistic, best, found); });
        if (!s.ok()) return s;
        if (!found) return Status::not_found("no score");
        out = best.best;
        return Status::success();
    }

    Status top_scores(std::string_view statistic, std::size_t count,
                      std::vector<RankedScore>& out) override {
        return read([&](Connection& c) -> Status {
            out.clear();
            Result r;
            Params p;
            p.add(statistic).add(static_cast<std::int64_t>(count));
            if (Status s = c.run(kTopScores, p, r); !s.ok()) return s;
            for (int i = 0; i < r.rows(); ++i) {
                RankedScore row;
                // Positions count from 0, and equal values still get different positions.
                row.position = i;
                if (Status s = r.int64(i, 0, row.score.player); !s.ok()) return s;
                if (Status s = r.int64(i, 1, row.score.value); !s.ok()) return s;
                if (Status s = r.int64(i, 2, row.score.reached_at); !s.ok()) return s;
                row.display_name = r.text(i, 3);
                out.push_back(std::move(row));
            }
            return Status::success();
        });
    }

    Status changes_since(std::int64_t after, std::size_t limit, ChangeBatch& out) override {
        // Must come before the read: writes still holding negative tickets would not match the
        // condition of kChanges and would be missing from the batch.
        if (Status s = number_pending(); !s.ok()) return s;
        return read([&](Connection& c) -> Status {
            out = ChangeBatch{};
            // With nothing new, the caller gets its own position back and can pass it on
            // unchanged. Otherwise last_change ends at the highest number in the batch, and
            // passing it as the next after continues without gap or overlap.
            out.last_change = after;
            Params p;
            p.add(after);
            if (limit == 0) {
                // A limit of 0 asks for everything and is sent as NULL; sent as 0 it would return
                // no rows at all.
                p.add_null();
            } else {
                p.add(static_cast<std::int64_t>(limit));
            }
            Result r;
            if (Status s = c.run(kChanges, p, r); !s.ok()) return s;
            for (int i = 0; i < r.rows(); ++i) {
                std::int64_t kind = 0;
                std::int64_t player = 0;
                std::int64_t change = 0;
                if (Status s = r.int64(i, 0, kind); !s.ok()) return s;
                if (Status s = r.int64(i, 2, player); !s.ok()) return s;
                if (Status s = r.int64(i, 5, change); !s.ok()) return s;
                // Kind 0 is a score and 1 a rename. A row holds only its latest change, so a score
                // raised twice between two calls appears once, with its newest value and number.
                if (kind == 0) {
                    ScoreChange sc;
                    sc.statistic = r.text(i, 1);
                    sc.score.player = player;
                    sc.change = change;
                    if (Status s = r.int64(i, 3, sc.score.value); !s.ok()) return s;
                    if (Status s = r.int64(i, 4, sc.score.reached_at); !s.ok()) return s;
                    out.scores.push_back(std::move(sc));
                } else {
                    out.names.push_back({player, r.text(i, 1), change});
                }
                out.last_change = std::max(out.last_change, change);
            }
            return Status::success();
        });
    }

    Status add_support_request(const SupportRequest& request, std::int64_t& id) override {
        return transact([&](Connection& c) -> Status {
            Params p;
            // The parameters must follow $1 to $6 of kAddSupport. A missing e-mail is stored as
            // NULL, which list_support_requests() reads back as absent and not as an empty text.
            p.add(std::string_view(request.requester_name))
                .add_optional(request.requester_email)
                .add(std::string_view(request.subject))
                .add(std::string_view(request.body))
                .add(std::string_view(request.address))
                .add(request.received_at);
            Result r;
            if (Status s = c.run(kAddSupport, p, r); !s.ok()) return s;
            return r.int64(0, 0, id);
        });
    }

    Status list_support_requests(Micros since, std::vector<SupportRequest>& out) override {
        return read([&](Connection& c) -> Status {
            out.clear();
            Result r;
            if (Status s = c.run(kListSupport, Params().add(since), r); !s.ok()) return s;
            for (int i = 0; i < r.rows(); ++i) {
                SupportRequest request;
                if (Status s = r.int64(i, 0, request.id); !s.ok()) return s;
                request.requester_name = r.text(i, 1);
                // text() would turn NULL into an empty string and make an absent address look like
                // a given one.
                if (!r.is_null(i, 2)) request.requester_email = r.text(i, 2);
                request.subject = r.text(i, 3);
                request.body = r.text(i, 4);
                request.address = r.text(i, 5);
                if (Status s = r.int64(i, 6, request.received_at); !s.ok()) return s;
                out.push_back(std::move(request));
            }
            return Status::success();
        });
    }

    Status add_crash_report(const CrashReport& report, std::int64_t& id) override {
        // Joined once, outside the body, so that retries reuse the same text. list_crash_reports()
        // reverses it with text_lines::split.
        const std::string breadcrumbs = text_lines::join(report.breadcrumbs);
        return transact([&](Connection& c) -> Status {
            Params p;
            p.add(report.player)
                .add(std::string_view(report.user_id))
                .add(std::string_view(report.version))
                .add(std::string_view(report.platform))
                .add(std::string_view(report.reason))
                .add(std::string_view(breadcrumbs))
                .add(std::string_view(report.backtrace))
                .add(report.crashed_at)
                .add(report.received_at);
            Result r;
            // A player id without an account breaks the foreign key and comes back as not_found
            // from Connection::check.
            if (Status s = c.run(kAddCrash, p, r); !s.ok()) return s;
            return r.int64(0, 0, id);
        });
    }

    Status list_crash_reports(Micros since, std::vector<CrashReport>& out) override {
        return read([&](Connection& c) -> Status {
            out.clear();
            Result r;
            if (Status s = c.run(kListCrashes, Params().add(since), r); !s.ok()) return s;
            for (int i = 0; i < r.rows(); ++i) {
                // A fresh report for each row, appended only when all its numbers parsed; the
                // first bad number ends the listing with corruption.
                CrashReport report;
                if (Status s = r.int64(i, 0, report.id); !s.ok()) return s;
                if (Status s = r.int64(i, 1, report.player); !s.ok()) return s;
                report.user_id = r.text(i, 2);
                report.version = r.text(i, 3);
                report.platform = r.text(i, 4);
                report.reason = r.text(i, 5);
                report.breadcrumbs = text_lines::split(r.text(i, 6));
                report.backtrace = r.text(i, 7);
                if (Status s = r.int64(i, 8, report.crashed_at); !s.ok()) return s;
                if (Status s = r.int64(i, 9, report.received_at); !s.ok()) return s;
                out.push_back(std::move(report));
            }
            return Status::success();
        });
    }

  private:
    // Reads four columns in a row from first_col: kind, login_id, display_name and created_at. A
    // query that uses this must select them in that order.
    static Status account_from(const Result& r, int row, PlayerId id, int first_col, Account& out) {
        std::int64_t kind = 0;
        if (Status s = r.int64(row, first_col, kind); !s.ok()) return s;
        // Checked before the cast, so a value outside 1 to 3 never becomes a LoginKind.
        if (kind < 1 || kind > 3) return Status::corruption("an account of an unknown kind");
        out.id = id;
        out.kind = static_cast<LoginKind>(kind);
        out.login_id = r.text(row, first_col + 1);
        out.display_name = r.text(row, first_col + 2);
        return r.int64(row, first_col + 3, out.created_at);
    }

    static Status find_login(Connection& c, LoginKind kind, std::string_view login_id,
                             LoginResult& out, bool& found) {
        Result r;
        Params p;
        p.add(static_cast<std::int64_t>(kind)).add(login_id);
        if (Status s = c.run(kFindLogin, p, r); !s.ok()) return s;
        // Finding nothing is a success with found false, which lets login() go on to create the
        // account. The caller has to test both the Status and found.
        found = r.rows() > 0;
        if (!found) return Status::success();
        out.account.display_name = r.text(0, 1);
        if (Status s = r.int64(0, 0, out.account.id); !s.ok()) return s;
        return r.int64(0, 2, out.account.created_at);
    }

    static Status best_score(Connection& c, PlayerId player, std::string_view statistic,
                             ScoreUpdate& out, bool& found) {
        Result r;
        if (Status s = c.run(kFindScore, Params().add(statistic).add(player), r); !s.ok()) return s;
        // As in find_login(), an absent row is reported through found. submit_score() goes on to
        // write in that case, while find_score() turns it into not_found.
        found = r.rows() > 0;
        if (!found) return Status::success();
        out.best.player = player;
        if (Status s = r.int64(0, 0, out.best.value); !s.ok()) return s;
        return r.int64(0, 1, out.best.reached_at);
    }

    // Gives the committed writes that still hold tickets their change numbers (see
    // kNumberPending). Most calls find none, at the cost of one indexed read.
    Status number_pending() {
        bool pending = false;
        Status s = read([&](Connection& c) -> Status {
            Result r;
            if (Status e = c.run(kAnyPending, Params(), r); !e.ok()) return e;
            // Results come in text format, in which PostgreSQL writes a true boolean as "t".
            pending = r.rows() > 0 && r.text(0, 0) == "t";
            return Status::success();
        });
        if (!s.ok() || !pending) return s;
        return transact([&](Connection& c) -> Status {
            Result r;
            // The lock is a statement of its own so that, at the default isolation level,
            // kNumberPending starts with a snapshot taken after the wait. It then sees what the
            // previous numbering committed and does not number those rows again.
            if (Status e = c.run(kLockCounter, Params(), r); !e.ok()) return e;
            if (r.rows() == 0) return Status::corruption("no change counter");
            std::int64_t counter = 0;
            if (Status e = r.int64(0, 0, counter); !e.ok()) return e;
            if (Status e = c.run(kNumberPending, Params().add(counter), r); !e.ok()) return e;
            std::int64_t numbered = 0;
            if (Status e = r.int64(0, 0, numbered); !e.ok()) return e;
            // Another reader may have numbered everything between the unlocked check and the lock.
            // The counter then stays as it is.
            if (numbered == 0) return Status::success();
            // Written in the same transaction as the numbers themselves. With a counter of 10 and
            // two writes numbered 11 and 12, it becomes 12, and the next numbering starts at 13.
            return c.run(kSetCounter, Params().add(counter + numbered));
        });
    }

    // Inside a transaction that holds the player's account lock.
    static Status grant_in(Connection& c, PlayerId player, std::string_view name,
                           std::int64_t count, InventoryItem& out) {
        Result r;
        if (Status s = c.run(kFirstItemNamed, Params().add(player).add(name), r); !s.ok()) return s;
        out.name = std::string(name);
        // An existing item gains uses: one with 4 left and a grant of 3 ends at 7 and keeps its
        // id. Without one, a new row starts at count. The caller's lock keeps the answer of the
        // lookup true until the insert.
        if (r.rows() > 0) {
            if (Status s = r.int64(0, 0, out.instance_id); !s.ok()) return s;
            if (Status s = c.run(kAddUses, Params().add(count).add(out.instance_id), r); !s.ok())
                return s;
            return r.int64(0, 0, out.remaining_uses);
        }
        // The lookup and this insert are separate statements, and the table itself would accept a
        // second row of the same name.
        if (Status s = c.run(kInsertItem, Params().add(player).add(name).add(count), r); !s.ok())
            return s;
        out.remaining_uses = count;
        return r.int64(0, 0, out.instance_id);
    }

    // Runs `body` on a pooled connection outside any transaction (each statement sees the
    // newest committed data). A connection that turns out broken is replaced and the read runs
    // again: reading twice changes nothing.
    template <typename Body>
    Status read(Body&& body) {
        Status s;
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            pg::Pool::Lease c;
            // A failure to get a connection is returned at once; acquire() has already waited as
            // long as the busy timeout allows.
            if (s = pool_.acquire(c); !s.ok()) return s;
            s = body(*c);
            // A verdict of the body itself, such as not_found after a statement that worked, shows
            // kNone here and is returned without another run.
            if (s.ok() || (c->last_failure() != Failure::kConnection &&
                           c->last_failure() != Failure::kRetry)) {
                return s;
            }
            if (c->last_failure() == Failure::kConnection) {
                // Handing the broken lease back closes it. last_failure() has to be read before
                // this point, since the lease is empty afterwards.
                c = {};
                // The other idle connections probably died with this one. Left in the pool, they
                // could use up the remaining attempts one after another.
                pool_.drop_idle();
            }
        }
        return s;
    }

    // Runs `body`, one statement that writes, outside any explicit transaction (the statement
    // commits by itself). REQUIRES: running the statement twice leaves what running it once
    // does (a score that must beat the stored one, a name set), because after a lost
    // connection it runs again on a new one, whether or not the first run took effect.
    template <typename Body>
    Status write_one(Body&& body) {
        Status s;
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            pg::Pool::Lease c;
            if (s = pool_.acquire(c); !s.ok()) return s;
            s = body(*c);
            // Unlike transact(), this also repeats after a connection lost at the moment of
            // commit, because its bodies tolerate being applied twice. Writes that add or subtract
            // do not belong here.
            const Failure failure = c->last_failure();
            if (s.ok() || (failure != Failure::kRetry && failure != Failure::kConnection)) {
                return s;
            }
            if (failure == Failure::kConnection) {
                c = {};
                pool_.drop_idle();
            }
        }
        // Reached when every attempt failed with a retryable cause; the last Status goes to the
        // caller.
        return s;
    }

    // Runs `body` in one transaction and commits when it succeeds; rolls back otherwise. Runs
    // it again after a serialization failure or deadlock, or when the connection was lost
    // before COMMIT was sent (the database then rolled it back). A connection lost during
    // COMMIT leaves the outcome unknown: that is an io_error, never a success.
    template <typename Body>
    Status transact(Body&& body) {
        Status s;
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            pg::Pool::Lease c;
            if (s = pool_.acquire(c); !s.ok()) return s;
            s = c->exec("BEGIN");
            // The body must pass on the failure of any statement it runs. After a failed
            // statement, PostgreSQL answers COMMIT with a rollback that still counts as a
            // successful command, so a swallowed error would look like a commit.
            if (s.ok()) s = body(*c);
            if (s.ok()) {
                s = c->exec("COMMIT");
                // Only a serialization failure or deadlock at COMMIT is run again, since the
                // database has then rolled back. A lost connection returns here, because a second
                // run could apply the work twice.
                if (s.ok() || c->last_failure() != Failure::kRetry) return s;
                continue;
            }
            // Saved before the ROLLBACK, whose own success would reset last_failure() to kNone and
            // hide the reason to retry.
            const Failure failure = c->last_failure();
            // Ends the transaction so that the pool finds the connection reusable. Its result does
            // not matter: if it fails, give_back() closes the connection.
            if (!c->broken()) (void)c->exec("ROLLBACK");
            if (failure != Failure::kRetry && failure != Failure::kConnection) return s;
            if (failure == Failure::kConnection) {
                c = {};
                pool_.drop_idle();
            }
        }
        return s;
    }

    // Applies one step per transaction and goes round until the database is current. A fresh
    // database takes three passes with the present two steps: the first goes from 0 to 1, the
    // second from 1 to 2, and the third finds 2 and stops. A failure leaves the steps already
    // committed in place, and the next opening continues from there.
    Status migrate() {
        while (true) {
            bool done = false;
            Status step = transact([&](Connection& c) -> Status {
                // Comes before the lock, as waiting for another process's migration would
                // otherwise run into the connection's short lock timeout. SET LOCAL ends with the
                // transaction, so the pooled connection gets its usual timeouts back.
                if (Status s = c.exec(kMigrationTimeouts); !s.ok()) return s;
                if (Status s = c.exec(kLockSchema); !s.ok()) return s;
                if (Status s = c.exec(kVersionTable); !s.ok()) return s;
                Result r;
                // Read again on every pass, under the lock. The lock is released between passes,
                // so another process may have applied the next step in the meantime.
                if (Status s = c.run(kReadVersion, Params(), r); !s.ok()) return s;
                std::int64_t version = 0;
                if (r.rows() == 0) {
                    // An empty table means a new database. The row is created with 0 so that the
                    // UPDATE below has something to change.
                    if (Status s = c.run(kInsertVersion, Params().add(0)); !s.ok()) return s;
                } else if (Status s = r.int64(0, 0, version); !s.ok()) {
                    return s;
                }
                // Refused because this program does not know what later steps changed. The test
                // also keeps version within the bounds of kMigrations below.
                if (version > pg::kSchemaVersion) {
                    return Status::invalid_argument("the database is of a newer schema (" +
                                                    std::to_string(version) +
                                                    ") than this program");
                }
                if (version == pg::kSchemaVersion) {
                    done = true;
                    return Status::success();
                }
                // The array counts from 0 and the versions from 1, so index N holds the step that
                // leads from version N to N + 1. A step holds several SQL commands, which exec()
                // accepts and a prepared statement would not.
                if (Status s = c.exec(pg::kMigrations[version]); !s.ok()) return s;
                // In the same transaction as the step, so the recorded version and the tables
                // cannot disagree.
                return c.run(kUpdateVersion, Params().add(version + 1));
            });
            if (!step.ok() || done) return step;
        }
    }

    pg::Pool pool_;
};

}  // namespace

Status parse_postgres_url(std::string_view url, PostgresOptions& out) {
    out = PostgresOptions{};
    constexpr std::string_view kKey = "pool_size=";
    std::string rest(url);
    const auto q = rest.find('?');
    if (q != std::string::npos) {
        // Query parameters are separated by '&'; take ours out, keep libpq's.
        std::string kept;
        std::size_t start = q + 1;
        // The <= admits one last empty parameter after a trailing '&' or a bare '?'; it is dropped
        // below, and start then passes the end.
        while (start <= rest.size()) {
            auto end = rest.find('&', start);
            if (end == std::string::npos) end = rest.size();
            // A view into rest, which must therefore stay unchanged until the loop has finished.
            const std::string_view param(rest.data() + start, end - start);
            if (param.starts_with(kKey)) {
                const auto value = param.substr(kKey.size());
                std::size_t n = 0;
                const auto [ptr, ec] =
                    std::from_chars(value.data(), value.data() + value.size(), n);
                // Refuses an empty value, a sign, trailing characters as in "8x", 0 and anything
                // above 1000. If the parameter appears more than once, each must be valid and the
                // last one counts.
                if (ec != std::errc() || ptr != value.data() + value.size() || n < 1 || n > 1000) {
                    return Status::invalid_argument("pool_size is a whole number from 1 to 1000");
                }
                out.pool_size = n;
            } else if (!param.empty()) {
                kept += kept.empty() ? "" : "&";
                kept += param;
            }
            start = end + 1;
        }
        // When pool_size was the only parameter, the '?' goes as well.
        rest = rest.substr(0, q) + (kept.empty() ? "" : "?" + kept);
    }
    out.url = std::move(rest);
    return Status::success();
}

Status open_postgres_store(const PostgresOptions& options, std::unique_ptr<Store>& out) {
    // Emptied first, so after a failure the caller holds no store, not even one it passed in.
    out.reset();
    auto store = std::make_unique<PostgresStore>(options);
    // The store is handed over only once it is connected and migrated. On failure the local
    // pointer destroys it, which closes its connections.
    if (Status s = store->open(); !s.ok()) return s;
    out = std::move(store);
    return Status::success();
}

Status open_postgres_store(std::string_view url, std::unique_ptr<Store>& out) {
    PostgresOptions options;
    if (Status s = parse_postgres_url(url, options); !s.ok()) return s;
    return open_postgres_store(options, out);
}

}  // namespace lumenta::server
