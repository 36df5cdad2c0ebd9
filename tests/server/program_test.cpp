// The real lumenta-server program: its first line, a clean stop on SIGTERM, its admin commands,
// and a kill -9 under write load that must lose no answered write.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "server/backend.h"
#include "server/store_suite.h"

namespace lumenta::server::testing {
namespace {

using nlohmann::json;

// A lumenta-server child process. It dies with the test (PR_SET_PDEATHSIG) and is killed at
// the end of the scope if it still runs.
class Program {
  public:
    // Forks a child whose stdout is the write end of a pipe; the parent keeps the read end for
    // first_line(). Stderr is inherited, so what the server writes there goes to the test's own
    // stderr.
    explicit Program(const std::vector<std::string>& args) {
        int out[2];
        if (pipe(out) != 0) return;
        // Taken before the fork, so that the child has a value to compare its parent with.
        const pid_t parent = getpid();
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            // PR_SET_PDEATHSIG only covers a parent that dies after the call. If the test died
            // between fork() and prctl(), the child already has another parent and must leave by
            // itself. The signal is tied to the forking thread, so a Program has to be made on a
            // thread that outlives it.
            if (getppid() != parent) _exit(127);
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            std::vector<char*> argv;
            std::string program = LUMENTA_SERVER_PROGRAM;
            argv.push_back(program.data());
            // execv() takes pointers to mutable chars and `args` is const. The copy is complete
            // before its pointers are taken, since a later change to it could move the strings.
            std::vector<std::string> copy = args;
            for (auto& a : copy) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(program.c_str(), argv.data());
            // Reached only when execv() fails. _exit() skips the exit handlers and the stdio
            // buffers that the child inherited from the test process.
            _exit(127);
        }
        // With the parent's own write end left open, read() would never report the end of the
        // output, and first_line() would sit out its whole time-out after a server that died
        // early.
        close(out[1]);
        out_ = out[0];
    }
    ~Program() {
        // Once wait() has collected the child, the kernel may give its pid to another process, so
        // it must not be signalled again. The waitpid() after the kill leaves no zombie behind.
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) close(out_);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The first line of its output, waiting at most `seconds`; "" on time-out or end.
    std::string first_line(int seconds = 30) {
        std::string line;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{out_, POLLIN, 0};
            // Waits in slices of 100 ms, so that the deadline is looked at again even when the
            // server prints nothing.
            if (poll(&p, 1, 100) <= 0) continue;
            char c = 0;
            // Reads one byte at a time, so that nothing after the newline is taken out of the
            // pipe. At the end of the output a line without its newline is dropped and the result
            // is "".
            if (read(out_, &c, 1) != 1) break;
            if (c == '\n') return line;
            line.push_back(c);
        }
        return "";
    }

    void signal(int sig) { kill(pid_, sig); }

    // The exit status, waiting at most `seconds`; -1 on time-out, 128 + N when signal N ended it.
    int wait(int seconds = 30) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            // waitpid() has no time-out of its own, so it is asked without blocking every 10 ms
            // until the deadline.
            const pid_t r = waitpid(pid_, &status, WNOHANG);
            if (r == pid_) {
                // Set only here: after a time-out it stays false, and the destructor still kills
                // the server.
                reaped_ = true;
                if (WIFEXITED(status)) return WEXITSTATUS(status);
                // The shell's convention: a server ended by SIGKILL, which is signal 9, gives 137.
                if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }

  private:
    // Stays -1 when pipe() or fork() fails, which leaves the destructor nothing to kill.
    pid_t pid_ = -1;
    int out_ = -1;
    bool reaped_ = false;
};

// Each test runs once per store factory. The server, the admin commands and a store opened
// directly all use the same `url_`, so a test can write through one and check through another.
class ProgramTest : public ::testing::TestWithParam<StoreFactory> {
  protected:
    void SetUp() override {
        url_ = GetParam().new_database_url();
        // The pid in the name keeps test processes that run at the same time out of each other's
        // directory.
        dir_ = std::filesystem::temp_directory_path() /
               ("lumenta-program-test-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        config_ = (dir_ / "config.json").string();
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before a server reads it. The load comes from one address and a writer stops at its
        // first refusal, so the limits must not bite. The grant of 1000000 outlasts the 100000
        // rounds in which a writer consumes one use each.
        std::ofstream(config_) << json{
            {"per_address_limit", {{"per_second", 0}}},
            {"per_player_limit", {{"per_second", 0}}},
            {"daily_grant", nullptr},
            {"geoip_database", ""},
            {"geoip_database_v6", ""},
            {"new_account_grants",
             {{{"name", "reveal"},
               {"count", 1000000}}}}}.dump();
    }
    void TearDown() override {
        // With an error code, a failed removal does not throw out of TearDown().
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    std::vector<std::string> serve_args() const {
        // Port 0 lets the kernel choose a free port, so runs do not clash; the tests learn the
        // number from the server's first line.
        return {"--db", url_, "--listen", "127.0.0.1:0", "--config", config_};
    }

    static int port_of(const std::string& address) {
        const auto colon = address.rfind(':');
        return colon == std::string::npos ? 0 : std::atoi(address.c_str() + colon + 1);
    }

    std::string url_;
    std::filesystem::path dir_;
    std::string config_;
};

// The client keeps its connection open and idle: the stop closes it rather than waiting out the
// 30 s keep-alive timeout (a server behind a load balancer must stop as fast as its slowest
// request in flight).
TEST_P(ProgramTest, PrintsItsAddressFirstAndStopsAtOnceOnSigtermDespiteIdleConnections) {
    Program program(serve_args());
    const std::string address = program.first_line();
    // rfind() with position 0 can only match at the start, so this is a test for a prefix.
    ASSERT_EQ(address.rfind("127.0.0.1:", 0), 0u) << address;
    httplib::Client client("127.0.0.1", port_of(address));
    // `client` stays in scope until after the wait below, which keeps its connection open while
    // the server stops.
    client.set_keep_alive(true);
    auto res = client.Post("/Client/LoginWithCustomID",
                           R"({"CustomId":"x","TitleId":"4C554D","CreateAccount":true})",
                           "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    program.signal(SIGTERM);
    // Ten seconds is well below the keep-alive timeout, so a server that waited for the idle
    // connection would give -1. One that died of the signal instead of handling it would give 143.
    EXPECT_EQ(program.wait(10), 0);
}

// Four writers, each with an account of its own, send four kinds of write in turn and count only
// the answered ones. After the kill the store is opened directly and compared with those counts.
// The checks are inequalities, because a write in flight at the kill may be stored although its
// answer never arrived.
TEST_P(ProgramTest, AKillDuringWritesLosesNoAnsweredWrite) {
    Program program(serve_args());
    const int port = port_of(program.first_line());
    ASSERT_GT(port, 0);

    constexpr int kWriters = 4;
    // Each thread changes only its own Writer and the main thread reads them after join(), so
    // plain integers are enough.
    struct Writer {
        std::string token;
        std::string player;
        std::string item;
        // Stays -1 until a first score has been answered.
        std::int64_t best_answered = -1;
        std::int64_t consumes_answered = 0;
        std::int64_t support_answered = 0;
        std::int64_t crashes_answered = 0;
    };
    // Sized once: the threads hold references to the elements, which growing the vector would
    // break.
    std::vector<Writer> writers(kWriters);
    for (int i = 0; i < kWriters; ++i) {
        httplib::Client client("127.0.0.1", port);
        auto res = client.Post("/Client/LoginWithCustomID",
                               json{{"CustomId", "w" + std::to_string(i)},
                                    {"TitleId", "4C554D"},
                                    {"CreateAccount", true}}
                                   .dump(),
                               "application/json");
        ASSERT_TRUE(res);
        const json data = json::parse(res->body)["data"];
        auto& w = writers[static_cast<std::size_t>(i)];
        w.token = data["EntityToken"]["EntityToken"];
        w.player = data["OlvarId"];
        // The new account's first item, from the grant in the config; the rounds below consume it.
        w.item = data["InfoResultPayload"]["UserInventory"][0]["ItemInstanceId"];
    }

    std::atomic<int> answered{0};
    std::vector<std::thread> threads;
    for (auto& w : writers) {
        threads.emplace_back([&w, &answered, port] {
            httplib::Client client("127.0.0.1", port);
            // Bounds the wait for an answer, so that join() returns even when none comes.
            client.set_read_timeout(5);
            const httplib::Headers auth = {{"X-Authorization", w.token}};
            // Bounded: the loop ends when the server is gone, or after this many rounds.
            for (std::int64_t round = 1; round <= 100000; ++round) {
                // The score is the round number and so rises every time: each submission beats the
                // one before, and the stored best must reach the last answered round.
                auto score = client.Post(
                    "/Client/ExecuteCloudScript", auth,
                    json{{"FunctionName", "updateScore2"},
                         {"FunctionParameter",
                          {{"value1", {{"leaderboard", "defaultLeaderboard"}, {"score", round}}}}}}
                        .dump(),
                    "application/json");
                // An empty result is a broken connection, the expected end of the loop once the
                // server is killed. The write is not counted, as nothing was promised for it.
                if (!score || score->status != 200) return;
                w.best_answered = round;
                auto consume =
                    client.Post("/Client/ConsumeItem", auth,
                                json{{"ItemInstanceId", w.item}, {"ConsumeCount", 1}}.dump(),
                                "application/json");
                if (!consume || consume->status != 200) return;
                ++w.consumes_answered;
                auto support = client.Post("/api/v2/requests.json",
                                           json{{"request",
                                                 {{"requester", {{"name", "Anonymous customer"}}},
                                                  {"subject", "feedback: " + w.player + "_lumenta"},
                                                  {"comment", {{"body", std::to_string(round)}}}}}}
                                               .dump(),
                                           "application/json");
                // A support request and a crash report are answered with 201, a score and a
                // consume with 200.
                if (!support || support->status != 201) return;
                ++w.support_answered;
                auto crash = client.Post("/Client/ReportCrash", auth,
                                         json{{"Version", "24.1"},
                                              {"Platform", "other"},
                                              {"UserId", ""},
                                              {"Reason", "signal SIGSEGV"},
                                              {"Breadcrumbs", json::array({"initGlobal"})},
                                              {"Backtrace", "lumenta(main+0x1)\n"},
                                              {"CrashedAt", 1766534400 + round}}
                                             .dump(),
                                         "application/json");
                if (!crash || crash->status != 201) return;
                ++w.crashes_answered;
                // Added once per full round. The answers of a round that is cut short are in the
                // Writer's own counts but not here.
                answered += 4;
            }
        });
    }
    // Kill it in the middle of the load.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // 600 answers are 150 full rounds over all writers. The deadline ends the wait if the writers
    // have already given up.
    while (answered.load() < 600 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    program.signal(SIGKILL);
    // 137 shows that the server was still running when the kill came. Waiting also makes sure the
    // process is gone before its database is opened below.
    EXPECT_EQ(program.wait(), 128 + SIGKILL);
    // The counts in `writers` are final only after the joins.
    for (auto& t : threads) t.join();
    ASSERT_GE(answered.load(), 600) << "the load did not get going";

    // Every answered write is in the database.
    std::unique_ptr<Store> store;
    ASSERT_TRUE(open_store(url_, store).ok());
    std::int64_t support_answered = 0;
    std::int64_t crashes_answered = 0;
    for (const auto& w : writers) {
        // The login answer holds the public form of the id, while the store's calls take a
        // PlayerId.
        const PlayerId id = *Backend::parse_public_id(w.player);
        Score best;
        ASSERT_TRUE(store->find_score(id, "defaultLeaderboard", best).ok());
        // If round 40 was answered and 41 was in flight, a stored 40 or 41 passes and 39 means a
        // lost write.
        EXPECT_GE(best.value, w.best_answered);
        std::vector<InventoryItem> items;
        ASSERT_TRUE(store->list_items(id, items).ok());
        ASSERT_FALSE(items.empty());
        // Each answered consume took one use: after 40 of them at most 999960 may remain, or one
        // fewer if another was stored without its answer.
        EXPECT_LE(items[0].remaining_uses, 1000000 - w.consumes_answered);
        // Support requests and crash reports are compared as totals over all writers, not per
        // player.
        support_answered += w.support_answered;
        crashes_answered += w.crashes_answered;
    }
    std::vector<SupportRequest> requests;
    ASSERT_TRUE(store->list_support_requests(0, requests).ok());
    EXPECT_GE(static_cast<std::int64_t>(requests.size()), support_answered);
    std::vector<CrashReport> crashes;
    ASSERT_TRUE(store->list_crash_reports(0, crashes).ok());
    EXPECT_GE(static_cast<std::int64_t>(crashes.size()), crashes_answered);
    // Without this, the comparison above would also pass with no crash report at all. The report
    // is the last write of a round, so at least one full round was answered.
    EXPECT_GT(crashes_answered, 0);
    // Closes this process's store before the next server opens the same database.
    store.reset();

    // And the program starts again on the database it was killed on.
    Program again(serve_args());
    EXPECT_GT(port_of(again.first_line()), 0);
    // The first test stops the server with SIGTERM; SIGINT must end it with status 0 too.
    again.signal(SIGINT);
    EXPECT_EQ(again.wait(), 0);
}

// Fills the database over HTTP, stops the server, then runs the same program in its admin mode on
// that database and checks the text it prints.
TEST_P(ProgramTest, AdminCommandsListGrantAndRank) {
    std::string player;
    {
        Program program(serve_args());
        const int port = port_of(program.first_line());
        httplib::Client client("127.0.0.1", port);
        auto res = client.Post("/Client/LoginWithCustomID",
                               R"({"CustomId":"op","TitleId":"4C554D","CreateAccount":true})",
                               "application/json");
        ASSERT_TRUE(res);
        const json data = json::parse(res->body)["data"];
        player = data["OlvarId"];
        const httplib::Headers auth = {
            {"X-Authorization", data["EntityToken"]["EntityToken"].get<std::string>()}};
        // The answers to this request and the next are not looked at; the leaderboard and
        // support-requests checks below fail if either was not stored.
        client.Post(
            "/Client/ExecuteCloudScript", auth,
            R"({"FunctionName":"updateScore2","FunctionParameter":{"value1":{"leaderboard":"noWordList","score":77}}})",
            "application/json");
        client.Post(
            "/api/v2/requests.json",
            R"({"request":{"requester":{"name":"a@b.cc","email":"a@b.cc"},"subject":"feedback: none_lumenta","comment":{"body":"hi\nthere"}}})",
            "application/json");
        auto crash = client.Post(
            "/Client/ReportCrash", auth,
            R"({"Version":"24.1","Platform":"other","UserId":"","Reason":"signal SIGSEGV","Breadcrumbs":["initGlobal","sceneMenuIn"],"Backtrace":"lumenta(main+0x1)\nlibc(+0x2)\n","CrashedAt":1766534400})",
            "application/json");
        ASSERT_TRUE(crash);
        EXPECT_EQ(crash->status, 201) << crash->body;
        program.signal(SIGTERM);
        ASSERT_EQ(program.wait(), 0);
    }
    // Runs an admin command and gives its output.
    const auto admin = [&](std::vector<std::string> words, int expected_status = 0) {
        const std::string out_file = (dir_ / "admin.out").string();
        std::vector<std::string> args = {"admin", "--db", url_};
        args.insert(args.end(), words.begin(), words.end());
        std::string command = std::string(LUMENTA_SERVER_PROGRAM);
        for (const auto& a : args) command += " '" + a + "'";
        command += " > '" + out_file + "' 2>/dev/null";
        const int status = std::system(command.c_str());
        EXPECT_EQ(WEXITSTATUS(status), expected_status) << command;
        std::ifstream in(out_file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_NE(admin({"players"}).find(player + "\tcustom\t"), std::string::npos);
    // Demands a position, not just a match: exactly 17 characters come before the item name.
    EXPECT_EQ(admin({"grant", player, "cats01_background", "1"}).find("cats01_background\t1"), 17u);
    // The output must begin with this row: rank 1, the player, an empty column between two tabs,
    // then the score of 77.
    EXPECT_EQ(
        admin({"leaderboard", "noWordList", "--top", "5"}).rfind("1\t" + player + "\t\t77\t", 0),
        0u);
    const std::string requests = admin({"support-requests", "--since", "2000-01-01"});
    EXPECT_NE(requests.find("a@b.cc <a@b.cc>"), std::string::npos);
    // The body "hi\nthere" is printed as two lines, each with its own prefix.
    EXPECT_NE(requests.find("  | hi\n  | there\n"), std::string::npos);
    EXPECT_EQ(admin({"support-requests", "--since", "2999-01-01"}), "");
    const std::string crashes = admin({"crashes"});
    // The report was sent with CrashedAt 1766534400, which is 2025-12-24T00:00:00Z. The
    // breadcrumbs are joined with " > " and each backtrace line gets a prefix.
    EXPECT_NE(
        crashes.find(player + "  24.1  other\n  crashed 2025-12-24T00:00:00Z: signal SIGSEGV\n"
                              "  breadcrumbs: initGlobal > sceneMenuIn\n"
                              "  | lumenta(main+0x1)\n  | libc(+0x2)\n"),
        std::string::npos)
        << crashes;
    EXPECT_EQ(admin({"crashes", "--since", "2999-01-01"}), "");
    // Only the status matters in these two calls: a negative count and an unknown command must
    // both exit with 2, which the lambda checks.
    admin({"grant", player, "reveal", "-3"}, 2);
    admin({"frobnicate"}, 2);
}

INSTANTIATE_TEST_SUITE_P(Stores, ProgramTest, ::testing::ValuesIn(all_store_factories()),
                         factory_name);

}  // namespace
}  // namespace lumenta::server::testing
