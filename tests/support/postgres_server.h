#pragma once

#include <string>

// The PostgreSQL server that the tests of one run share, started by
// tests/support/postgres_fixture.py. Under ctest a fixture starts it once for every test program
// that needs it and tells them where it is (LUMENTA_TEST_POSTGRES_STATE names its state file);
// a test program run by hand starts its own on first use and stops it when it exits. Either way
// it listens on 127.0.0.1 only and stops by itself when the run that started it has gone.
//
// Nothing here skips: when no server can be had, the functions throw std::runtime_error naming
// the reason, which fails the test that asked.
namespace lumenta::testing {

struct PostgresServer {
    std::string host;
    int port = 0;
    std::string user;
    std::string password;
    std::string admin_url;  // a postgresql:// URL of the administrator's database
};

// The shared server; started on the first call when no fixture runs.
const PostgresServer& postgres_server();

// Creates a new, empty database on the shared server and returns the postgresql:// URL that
// names it. The databases this process made are dropped when it exits.
std::string new_postgres_database();

// The postgresql:// URL of `database` on the shared server.
std::string postgres_url(const std::string& database);

}  // namespace lumenta::testing
