/*
 * Gives the tests of one process a PostgreSQL server and fresh databases on it. All calls go
 * through one Shared object, built on first use, which either reads the state file named by the
 * environment or runs the Python fixture and reads the file that leaves behind. Databases are
 * created over a single administrator's connection, opened when the first one is asked for. At
 * exit the same object undoes what this process made.
 */
#include "support/postgres_server.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace lumenta::testing {
namespace {

namespace fs = std::filesystem;

std::string fixture_command(const std::string& verb, const fs::path& state_dir) {
    std::string command =
        "python3 '" LUMENTA_POSTGRES_FIXTURE "' " + verb + " '" + state_dir.string() + "'";
    // Only a start gets a process to watch; a stop needs just the state directory.
    if (verb == "start") {
        // The watchdog stops the server when this process has gone, however it ended.
        command += " --watch-pid " + std::to_string(::getpid()) + " --limit 1800";
    }
    return command;
}

PostgresServer read_state(const fs::path& file) {
    std::ifstream in(file);
    if (!in) {
        throw std::runtime_error("no PostgreSQL test server: cannot read " + file.string() +
                                 " (did the fixture postgres_start fail? see its output)");
    }
    // With exceptions off, broken JSON gives a discarded value, which is no object, so it ends in
    // the same error as a state that is not ready.
    const auto state = nlohmann::json::parse(in, nullptr, false);
    if (!state.is_object() || state.value("status", "") != "ready") {
        const std::string reason = state.is_object() ? state.value("reason", "") : "";
        throw std::runtime_error(
            "no PostgreSQL test server: " + file.string() +
            (reason.empty() ? " is not a ready server's state" : ": " + reason));
    }
    PostgresServer server;
    server.host = state.value("host", "");
    server.port = state.value("port", 0);
    server.user = state.value("user", "");
    server.password = state.value("password", "");
    server.admin_url = state.value("url", "");
    if (server.host.empty() || server.port <= 0 || server.admin_url.empty()) {
        throw std::runtime_error("no PostgreSQL test server: " + file.string() + " is incomplete");
    }
    return server;
}

// The server and what this process made on it. Built on first use; its destructor (at exit)
// drops this process's databases and stops a server that this process started.
class Shared final {
  public:
    Shared() {
        // A variable set to the empty string counts as unset. On this path own_dir_ stays empty,
        // which later tells the destructor to leave the server running.
        if (const char* state = std::getenv("LUMENTA_TEST_POSTGRES_STATE"); state && *state) {
            server_ = read_state(state);
            return;
        }
        // The process id in the name keeps test programs that run at the same time out of each
        // other's state.
        own_dir_ = fs::temp_directory_path() / ("lumenta-pg-state-" + std::to_string(::getpid()));
        fs::create_directories(own_dir_);
        const int rc = std::system(fixture_command("start", own_dir_).c_str());
        if (rc != 0) {
            throw std::runtime_error(
                "no PostgreSQL test server: tests/support/postgres_fixture.py start failed (exit " +
                std::to_string(rc) + "); its reason is printed above");
        }
        server_ = read_state(own_dir_ / "postgres.json");
    }
    Shared(const Shared&) = delete;
    Shared& operator=(const Shared&) = delete;

    // The order matters: databases can be dropped only while the server runs and the connection is
    // open, and the stop command still needs the directory that is removed last. Errors are
    // ignored here because a destructor at exit has no one to report them to.
    ~Shared() {
        if (admin_ != nullptr) {
            for (const auto& name : databases_) {
                exec("DROP DATABASE IF EXISTS " + quoted(name) + " WITH (FORCE)");
            }
            PQfinish(admin_);
        }
        if (!own_dir_.empty()) {
            [[maybe_unused]] const int rc = std::system(fixture_command("stop", own_dir_).c_str());
            std::error_code ignored;
            fs::remove_all(own_dir_, ignored);
        }
    }

    const PostgresServer& server() const { return server_; }

    std::string new_database() {
        // The lock covers the whole call, since one libpq connection must not be used by two
        // threads at once and databases_ is shared too.
        const std::lock_guard lock(mutex_);
        if (admin_ == nullptr) {
            admin_ = PQconnectdb(server_.admin_url.c_str());
            if (PQstatus(admin_) != CONNECTION_OK) {
                // The message belongs to the connection, so it is copied before PQfinish, which is
                // needed even after a failed connect. The null pointer lets the next call try
                // again.
                const std::string error = PQerrorMessage(admin_);
                PQfinish(admin_);
                admin_ = nullptr;
                throw std::runtime_error("cannot reach the PostgreSQL test server: " + error);
            }
        }
        static std::atomic<int> counter{0};
        // Process 4321 makes test_4321_0, then test_4321_1, so processes sharing a server do not
        // collide.
        const std::string name =
            "test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
        const std::string error = exec("CREATE DATABASE " + quoted(name));
        if (!error.empty()) {
            throw std::runtime_error("cannot create a test database: " + error);
        }
        // Noted only after the creation worked, so the destructor drops nothing that this process
        // did not make.
        databases_.push_back(name);
        return postgres_url(name);
    }

  private:
    std::string quoted(const std::string& name) const {
        // The result already carries its surrounding double quotes and is libpq's memory, hence
        // PQfreemem.
        char* q = PQescapeIdentifier(admin_, name.c_str(), name.size());
        std::string out = q != nullptr ? q : "";
        PQfreemem(q);
        return out;
    }

    // Runs one command on the administrator's connection; "" when it worked, else the error.
    std::string exec(const std::string& sql) {
        PGresult* result = PQexec(admin_, sql.c_str());
        std::string error;
        if (PQresultStatus(result) != PGRES_COMMAND_OK) {
            error = PQerrorMessage(admin_);
        }
        PQclear(result);
        return error;
    }

    PostgresServer server_;
    fs::path own_dir_;
    std::mutex mutex_;
    PGconn* admin_ = nullptr;
    std::vector<std::string> databases_;
};

Shared& shared() {
    // When the constructor throws, the static stays unbuilt and the next call tries again, so each
    // test that asks gets the error.
    static Shared instance;
    return instance;
}

}  // namespace

const PostgresServer& postgres_server() {
    return shared().server();
}

std::string new_postgres_database() {
    return shared().new_database();
}

std::string postgres_url(const std::string& database) {
    const auto& s = postgres_server();
    return "postgresql://" + s.user + ":" + s.password + "@" + s.host + ":" +
           std::to_string(s.port) + "/" + database;
}

}  // namespace lumenta::testing
