// What only the PostgreSQL store has to show: opening by several processes at once, the pool's
// recovery from dropped connections, the URL's own parameter, refusals of what the database
// cannot hold, and change numbers that a second process on the same database never misses.
#include "server/store/postgres_store.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "server/store/store.h"
#include "support/postgres_server.h"

namespace lumenta::server {
namespace {

// Runs SQL on the shared server's database `database` as its administrator; returns the first
// value of the first row ("" when none) and fails the test on an error.
std::string admin_query(const std::string& url, const std::string& sql) {
    // Uses a connection of its own, apart from the pool of the store under test, so it works even
    // while the store's connections are being dropped.
    PGconn* conn = PQconnectdb(url.c_str());
    // EXPECT is used because gtest's ASSERT macros return without a value, which a function
    // returning a string does not allow.
    EXPECT_EQ(PQstatus(conn), CONNECTION_OK) << PQerrorMessage(conn);
    PGresult* r = PQexec(conn, sql.c_str());
    const ExecStatusType status = PQresultStatus(r);
    EXPECT_TRUE(status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK)
        << sql << ": " << PQerrorMessage(conn);
    std::string out;
    // The value belongs to the result, so it is copied into the string before PQclear frees it.
    if (status == PGRES_TUPLES_OK && PQntuples(r) > 0) out = PQgetvalue(r, 0, 0);
    PQclear(r);
    PQfinish(conn);
    return out;
}

// Returns null after a failure that has already been recorded, so callers assert on the pointer
// before using it.
std::unique_ptr<Store> open_or_fail(const std::string& url) {
    std::unique_ptr<Store> store;
    const Status s = open_store(url, store);
    EXPECT_TRUE(s.ok()) << s.message();
    return store;
}

// Creates the player through an ordinary login with a custom id, so the tests need no separate way
// of making accounts.
PlayerId new_player(Store& store, const std::string& login) {
    LoginResult login_result;
    const Status s = store.login(LoginKind::kCustomId, login, true, {}, 1, login_result);
    EXPECT_TRUE(s.ok()) << s.message();
    return login_result.account.id;
}

TEST(PostgresStore, ProcessesOpeningAFreshDatabaseTogetherMigrateItOnce) {
    const std::string url = lumenta::testing::new_postgres_database();
    constexpr int kOpeners = 8;
    std::vector<std::thread> threads;
    // Both vectors get their full size before any thread starts. Each thread then writes only its
    // own slot, which needs no lock, and nothing is reallocated under it.
    std::vector<Status> results(kOpeners);
    std::vector<std::unique_ptr<Store>> stores(kOpeners);
    for (int i = 0; i < kOpeners; ++i) {
        // The index is captured by value because the loop goes on changing `i` while the threads
        // run.
        threads.emplace_back([&, i] {
            results[static_cast<std::size_t>(i)] =
                open_store(url, stores[static_cast<std::size_t>(i)]);
        });
    }
    for (auto& t : threads) t.join();
    for (const auto& s : results) ASSERT_TRUE(s.ok()) << s.message();
    // A migration run twice could leave a second row in either table, so one row in each shows
    // that the openers took turns.
    EXPECT_EQ(admin_query(url, "SELECT count(*) FROM schema_version"), "1");
    EXPECT_EQ(admin_query(url, "SELECT count(*) FROM counters"), "1");
    int version = 0;
    ASSERT_TRUE(stores[0]->schema_version(version).ok());
    EXPECT_EQ(admin_query(url, "SELECT version FROM schema_version"), std::to_string(version));
}

TEST(PostgresStore, RefusesADatabaseOfANewerSchema) {
    const std::string url = lumenta::testing::new_postgres_database();
    // The first opening creates the schema. The store it returns is a temporary and is gone before
    // the version is changed.
    ASSERT_NE(open_or_fail(url), nullptr);
    admin_query(url, "UPDATE schema_version SET version = version + 1");
    std::unique_ptr<Store> store;
    const Status s = open_store(url, store);
    EXPECT_EQ(s.code(), Status::Code::kInvalidArgument) << s.message();
    // The output pointer must stay null on refusal, so a caller cannot go on with a half-opened
    // store.
    EXPECT_EQ(store, nullptr);
}

TEST(PostgresStore, ADatabaseOfTheSchemaBeforeGainsTheCrashReportsAndKeepsItsPlayers) {
    const std::string url = lumenta::testing::new_postgres_database();
    PlayerId player = 0;
    {
        // The inner scope closes the store before the schema is taken back underneath it.
        auto store = open_or_fail(url);
        ASSERT_NE(store, nullptr);
        player = new_player(*store, "old");
    }
    // Back to the step before the newest, which brought the crash reports.
    const std::string newest = admin_query(url, "SELECT version FROM schema_version");
    // Table and version must go back together: the lowered version makes the next opening repeat
    // the last step, which then has to create the table afresh.
    admin_query(url, "DROP TABLE crash_reports");
    admin_query(url, "UPDATE schema_version SET version = version - 1");
    auto store = open_or_fail(url);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(admin_query(url, "SELECT version FROM schema_version"), newest);
    Account account;
    EXPECT_TRUE(store->find_account(player, account).ok());
    CrashReport report;
    report.player = player;
    report.version = "1";
    report.reason = "signal SIGSEGV";
    std::int64_t id = 0;
    // Writing a report shows that the table is really usable again, which the version number alone
    // would not.
    EXPECT_TRUE(store->add_crash_report(report, id).ok());
}

TEST(PostgresStore, ConnectionsTheDatabaseDroppedAreReplaced) {
    const std::string url = lumenta::testing::new_postgres_database();
    auto store = open_or_fail(url);
    ASSERT_NE(store, nullptr);
    const PlayerId player = new_player(*store, "dropped");
    InventoryItem item;
    ASSERT_TRUE(store->grant_item(player, "reveal", 3, item).ok());
    // As when the database server restarts: every connection of the store goes at once. Each
    // kind of operation (a one-statement write, a transaction, a read) then meets a dead
    // connection first and must succeed on a new one.
    const std::string db = url.substr(url.rfind('/') + 1);
    // Ends every session on this database except the one running the query. It connects through
    // the administrator's URL, and the count turns the many results into a single row.
    const auto drop_connections = [&] {
        admin_query(lumenta::testing::postgres_server().admin_url,
                    "SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE "
                    "datname = '" +
                        db + "' AND pid <> pg_backend_pid()");
    };
    drop_connections();
    const Status named = store->set_display_name(player, "Phoenix");
    ASSERT_TRUE(named.ok()) << named.message();
    // Dropped again before each operation, since the one before has just opened a working
    // connection that the next could reuse.
    drop_connections();
    ConsumeResult consumed;
    const Status write = store->consume_item(player, item.instance_id, 1, consumed);
    ASSERT_TRUE(write.ok()) << write.message();
    EXPECT_EQ(consumed.outcome, ConsumeOutcome::kConsumed);
    // Three uses were granted and one consumed. A remainder of 2 also shows that the retry did not
    // consume a second time.
    EXPECT_EQ(consumed.remaining_uses, 2);
    drop_connections();
    Account account;
    const Status read = store->find_account(player, account);
    ASSERT_TRUE(read.ok()) << read.message();
    EXPECT_EQ(account.display_name, "Phoenix");
}

TEST(PostgresStore, RefusesTextsTheDatabaseCannotHoldInsteadOfCuttingThem) {
    const std::string url = lumenta::testing::new_postgres_database();
    auto store = open_or_fail(url);
    ASSERT_NE(store, nullptr);
    const PlayerId player = new_player(*store, "texts");
    // The NUL case passes its length, 5, explicitly: built from the bare literal, the string would
    // end at the NUL and hold only "ab".
    const struct {
        const char* label;
        std::string name;
    } cases[] = {
        {"a NUL byte", std::string("ab\0cd", 5)},
        {"invalid UTF-8", "ab\xff\xfe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const Status s = store->set_display_name(player, c.name);
        EXPECT_EQ(s.code(), Status::Code::kInvalidArgument) << s.message();
        Account account;
        ASSERT_TRUE(store->find_account(player, account).ok());
        // The name must still be empty. A stored "ab" would mean that the text had been cut and
        // accepted.
        EXPECT_EQ(account.display_name, "");
    }
}

TEST(PostgresStore, AWrongPasswordFailsToOpenWithoutShowingIt) {
    const auto& server = lumenta::testing::postgres_server();
    // Built as a distinctive text so that the search of the error message below cannot match by
    // accident.
    const std::string wrong = "not-the-password-" + server.password.substr(0, 4);
    const std::string url = "postgresql://" + server.user + ":" + wrong + "@" + server.host + ":" +
                            std::to_string(server.port) + "/postgres";
    std::unique_ptr<Store> store;
    const Status s = open_store(url, store);
    // A refused login counts as an I/O error, whereas a newer schema or an unusable text gives
    // kInvalidArgument.
    EXPECT_EQ(s.code(), Status::Code::kIoError);
    EXPECT_EQ(s.message().find(wrong), std::string::npos) << s.message();
    EXPECT_EQ(store, nullptr);
}

// Only parses, so the hosts need not exist. Without the parameter the pool size is 16. When
// pool_size stands between two others, the rest must be joined again with a single "&". Zero,
// negative, empty and non-numeric sizes are refused.
TEST(PostgresStore, PoolSizeIsTakenOutOfTheUrl) {
    const struct {
        const char* url;
        bool ok;
        std::size_t pool;
        const char* libpq_url;
    } cases[] = {
        {"postgresql://u@h/db", true, 16, "postgresql://u@h/db"},
        {"postgresql://u@h/db?pool_size=4", true, 4, "postgresql://u@h/db"},
        {"postgresql://u@h/db?sslmode=require&pool_size=32&application_name=x", true, 32,
         "postgresql://u@h/db?sslmode=require&application_name=x"},
        {"postgresql://u@h/db?sslmode=require", true, 16, "postgresql://u@h/db?sslmode=require"},
        {"postgresql://u@h/db?pool_size=0", false, 0, ""},
        {"postgresql://u@h/db?pool_size=many", false, 0, ""},
        {"postgresql://u@h/db?pool_size=-3", false, 0, ""},
        {"postgresql://u@h/db?pool_size=", false, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        PostgresOptions options;
        const Status s = parse_postgres_url(c.url, options);
        ASSERT_EQ(s.ok(), c.ok) << s.message();
        // After a refusal the options are not examined, so the pool and URL columns of those cases
        // are only fillers.
        if (!c.ok) continue;
        EXPECT_EQ(options.pool_size, c.pool);
        EXPECT_EQ(options.url, c.libpq_url);
    }
}

// Two server processes on one database: writers on both while a reader on the second follows
// the changes. Late commits must never slip behind a change number the reader has passed, so
// what the reader ends with is what the database holds.
TEST(PostgresStore, AReaderFollowingChangesMissesNoneOfAnotherProcesssWrites) {
    const std::string url = lumenta::testing::new_postgres_database();
    // Each store serves three of the six writers and the second also serves the reader, so at most
    // four threads share a pool of eight.
    auto first = open_or_fail(url + "?pool_size=8");
    auto second = open_or_fail(url + "?pool_size=8");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    constexpr int kPlayers = 24;
    std::vector<PlayerId> players;
    for (int i = 0; i < kPlayers; ++i)
        players.push_back(new_player(*first, "p" + std::to_string(i)));

    std::atomic<bool> writing{true};
    // These maps and `last` are used without a lock: only the reader thread touches them until it
    // is joined, and the main thread only afterwards.
    std::map<PlayerId, std::int64_t> seen_scores;
    std::map<PlayerId, std::string> seen_names;
    std::int64_t last = 0;
    auto follow = [&] {
        ChangeBatch batch;
        const Status s = second->changes_since(last, 0, batch);
        ASSERT_TRUE(s.ok()) << s.message();
        for (const auto& c : batch.scores) seen_scores[c.score.player] = c.score.value;
        for (const auto& n : batch.names) seen_names[n.player] = n.display_name;
        // The next request starts from here, so a write that became visible later under a lower
        // number would never be delivered. That is the loss this test would reveal.
        last = batch.last_change;
    };
    std::vector<std::thread> writers;
    for (int w = 0; w < 6; ++w) {
        // Even writers use the first store and odd ones the second, so both processes' changes are
        // interleaved in the one sequence.
        Store& store = w % 2 == 0 ? *first : *second;
        writers.emplace_back([&, w] {
            for (int round = 0; round < 40; ++round) {
                // Since 7 and 24 have no common factor, each writer reaches all 24 players within
                // 24 rounds, and the writers meet on the same players. Writer 0 goes 0, 7, 14, 21,
                // 4.
                const PlayerId p = players[static_cast<std::size_t>((round * 7 + w) % kPlayers)];
                ScoreUpdate update;
                // With w below 10, round * 10 + w differs for each submission, so a score that was
                // missed cannot be hidden by an equal one.
                EXPECT_TRUE(store.submit_score(p, "points", round * 10 + w, round, update).ok());
                // Renames happen in every fifth round, shifted by writer, so names and scores
                // change side by side.
                if (round % 5 == w % 5) {
                    EXPECT_TRUE(store.set_display_name(p, "name " + std::to_string(round)).ok());
                }
            }
        });
    }
    std::thread reader([&] {
        while (writing) follow();
    });
    // The order matters: the reader may stop only once all writers are done, and it must be joined
    // before the main thread touches its data.
    for (auto& t : writers) t.join();
    writing = false;
    reader.join();
    // Collects what was committed after the reader's last request, since the flag may have ended
    // its loop before it saw the final writes.
    follow();

    std::vector<RankedScore> truth;
    // The limit of kPlayers is enough to return every row, as the ranking holds one score for each
    // player.
    ASSERT_TRUE(first->top_scores("points", kPlayers, truth).ok());
    std::map<PlayerId, std::int64_t> true_scores;
    for (const auto& row : truth) true_scores[row.score.player] = row.score.value;
    EXPECT_EQ(seen_scores, true_scores);
    for (const PlayerId p : players) {
        Account account;
        ASSERT_TRUE(first->find_account(p, account).ok());
        // Players who were never renamed have an empty name and nothing to compare.
        if (!account.display_name.empty()) {
            EXPECT_EQ(seen_names[p], account.display_name) << "player " << p;
        }
    }
}

}  // namespace
}  // namespace lumenta::server
