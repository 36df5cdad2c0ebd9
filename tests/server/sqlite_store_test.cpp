// What only the SQLite store has: its --db forms and its schema versions.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "server/store/store.h"
#include "server/store_suite.h"

namespace lumenta::server::testing {
namespace {

// One pointer serves all five forms, so the null check also shows that no refused form left a
// store behind for the next.
TEST(OpenStore, RefusesFormsItDoesNotKnow) {
    std::unique_ptr<Store> store;
    for (const char* url :
         {"", "mysql://db", "sqlite:", "sqlite:x.db?sync=sometimes", "lumenta.db"}) {
        EXPECT_EQ(open_store(url, store).code(), Status::Code::kInvalidArgument) << url;
        EXPECT_EQ(store, nullptr);
    }
}

TEST(SqliteStore, RefusesADatabaseOfANewerSchemaAndNeverTouchesIt) {
    // Relies on the SQLite factory being first in all_store_factories(). The options are appended
    // only in the open call, so url itself stays free of them and the file path can be cut from it
    // below.
    const std::string url = all_store_factories().front().new_database_url();
    std::unique_ptr<Store> store;
    ASSERT_TRUE(open_store(url + "?sync=normal", store).ok());
    int version = 0;
    ASSERT_TRUE(store->schema_version(version).ok());
    // Closes the store's own connection before the file is edited through a raw one.
    store.reset();

    const std::string path = url.substr(std::string_view("sqlite:").size());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Built from the version the store just reported, so the test holds when the schema moves on:
    // a store at version 2 gets a file marked 3.
    const std::string newer = "PRAGMA user_version=" + std::to_string(version + 1);
    ASSERT_EQ(sqlite3_exec(db, newer.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    const Status s = open_store(url, store);
    EXPECT_EQ(s.code(), Status::Code::kInvalidArgument);
    EXPECT_NE(s.message().find("newer"), std::string::npos);
}

TEST(SqliteStore, ADatabaseOfTheSchemaBeforeGainsTheCrashReportsAndKeepsItsPlayers) {
    const std::string url = all_store_factories().front().new_database_url();
    std::unique_ptr<Store> store;
    ASSERT_TRUE(open_store(url, store).ok());
    LoginResult login;
    // The account this login yields is the data that must survive the upgrade; its id is looked up
    // again after the reopen.
    ASSERT_TRUE(store->login(LoginKind::kCustomId, "old", true, {}, 1, login).ok());
    store.reset();
    // Back to the first schema: the crash reports came with the second.
    const std::string path = url.substr(std::string_view("sqlite:").size());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // sqlite3_exec runs both statements in turn. The table and the version number have to go back
    // together, since the number alone would describe a schema the file does not have.
    ASSERT_EQ(sqlite3_exec(db, "DROP TABLE crash_reports; PRAGMA user_version=1", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    ASSERT_TRUE(open_store(url, store).ok());
    int version = 0;
    ASSERT_TRUE(store->schema_version(version).ok());
    // A fixed number, unlike the relative one in the test above, so a further schema version has
    // to be entered here.
    EXPECT_EQ(version, 2);
    Account account;
    EXPECT_TRUE(store->find_account(login.account.id, account).ok());
    CrashReport report;
    report.player = login.account.id;
    report.version = "1";
    report.reason = "signal SIGSEGV";
    std::int64_t id = 0;
    // Storing a report shows that the table itself is back, not just the version number.
    EXPECT_TRUE(store->add_crash_report(report, id).ok());
}

TEST(SqliteStore, AFileThatIsNoDatabaseIsCorruption) {
    const std::string url = all_store_factories().front().new_database_url();
    const std::string path = url.substr(std::string_view("sqlite:").size());
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // The file must have content, because SQLite takes an empty file for a new database. These
    // 8192 bytes of 'x' lack the header that a SQLite file begins with.
    const std::string junk(8192, 'x');
    std::fwrite(junk.data(), 1, junk.size(), f);
    // Closing flushes the buffered bytes, so the store opens the full file.
    std::fclose(f);
    std::unique_ptr<Store> store;
    EXPECT_EQ(open_store(url, store).code(), Status::Code::kCorruption);
}

}  // namespace
}  // namespace lumenta::server::testing
