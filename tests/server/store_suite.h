#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "server/store/store.h"

namespace lumenta::server::testing {

// One kind of store the tests run against. `new_database_url` makes a new, empty database
// and returns the `--db` value that names it (for SQLite a file in a fresh folder; for a
// database server a new database on a temporary server); the tests open it with open_store,
// and the server tests also hand it to the real program.
struct StoreFactory {
    std::string name;
    std::function<std::string()> new_database_url;
};

// Test names show the store's name.
inline void PrintTo(const StoreFactory& factory, std::ostream* os) {
    *os << factory.name;
}

// Every store this build has; both the store suite and the server suite run once per entry.
std::vector<StoreFactory> all_store_factories();

// The gtest name of a factory.
std::string factory_name(const ::testing::TestParamInfo<StoreFactory>& info);

// A fixture that opens a new store per test.
class StoreTest : public ::testing::TestWithParam<StoreFactory> {
  protected:
    void SetUp() override;
    std::string url_;
    std::unique_ptr<Store> store_;
};

}  // namespace lumenta::server::testing
