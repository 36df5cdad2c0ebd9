/*
 * Supplies the store tests with their backends: each factory pairs a name with a function that
 * returns the URL of a new database, and StoreTest::SetUp opens a store on it before each test
 * body.
 */
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "server/store_suite.h"
#include "support/postgres_server.h"

namespace lumenta::server::testing {
namespace {

// A fresh folder per database under the system's temporary folder, removed at exit.
std::string new_sqlite_url() {
    static std::atomic<int> counter{0};
    static const std::filesystem::path root = [] {
        auto dir = std::filesystem::temp_directory_path() /
                   ("lumenta-store-tests-" + std::to_string(::getpid()));
        // Clears what an earlier process with the same id may have left.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        return dir;
    }();
    // Constructed after root and so destroyed before it, which keeps the path valid here. The
    // error_code overload keeps a failed removal from throwing out of a destructor.
    static const struct Cleanup {
        ~Cleanup() {
            std::error_code ignored;
            std::filesystem::remove_all(root, ignored);
        }
    } cleanup;
    const auto dir = root / std::to_string(counter++);
    std::filesystem::create_directories(dir);
    return "sqlite:" + (dir / "lumenta.db").string();
}

}  // namespace

std::vector<StoreFactory> all_store_factories() {
    std::vector<StoreFactory> out;
    // Stays first: the SQLite-only tests take front().
    out.push_back({"Sqlite", new_sqlite_url});
    // A new database on the PostgreSQL server that the tests share.
    out.push_back({"Postgres", lumenta::testing::new_postgres_database});
    return out;
}

std::string factory_name(const ::testing::TestParamInfo<StoreFactory>& info) {
    return info.param.name;
}

void StoreTest::SetUp() {
    url_ = GetParam().new_database_url();
    const Status s = open_store(url_, store_);
    ASSERT_TRUE(s.ok()) << s.message();
    ASSERT_NE(store_, nullptr);
}

}  // namespace lumenta::server::testing
