// Two lumenta-server processes on one database, as behind a load balancer, over each store: each
// sees the other's scores and names on its in-memory leaderboard, and they share one inventory
// without ever going below zero.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "server/server_process.h"
#include "server/store/store.h"
#include "server/store_suite.h"

namespace lumenta::server::testing {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr const char* kTitle = "PROCTEST";
constexpr const char* kBoard = "defaultLeaderboard";

struct Answer {
    int status = 0;  // 0: no answer (the server is gone)
    json body;
};

class Client {
  public:
    explicit Client(const ServerProcess& server) : http_(server.host(), server.port()) {
        http_.set_connection_timeout(2);
        http_.set_read_timeout(10);
        http_.set_keep_alive(true);
    }

    Answer post(const std::string& path, const json& body, const std::string& token = "") {
        httplib::Headers headers;
        if (!token.empty()) headers.emplace("X-Authorization", token);
        const auto res = http_.Post(path, headers, body.dump(), "application/json");
        if (!res) return {};
        return {res->status, json::parse(res->body, nullptr, false)};
    }

    // The token and the public player id of a login that creates the account when needed.
    std::pair<std::string, std::string> login(const std::string& id) {
        const Answer a = post("/Client/LoginWithCustomID",
                              {{"CustomId", id}, {"TitleId", kTitle}, {"CreateAccount", true}});
        EXPECT_EQ(a.status, 200) << a.body.dump();
        if (a.status != 200) return {};
        return {a.body["data"]["EntityToken"]["EntityToken"].get<std::string>(),
                a.body["data"]["OlvarId"].get<std::string>()};
    }

    Answer submit(const std::string& token, std::int64_t score) {
        return post(
            "/Client/ExecuteCloudScript",
            {{"FunctionName", "updateScore2"},
             {"FunctionParameter", {{"value1", {{"leaderboard", kBoard}, {"score", score}}}}}},
            token);
    }

    json board(const std::string& token) {
        const Answer a = post("/Client/GetLeaderboardAroundPlayer",
                              {{"StatisticName", kBoard}, {"MaxResultsCount", 10}}, token);
        EXPECT_EQ(a.status, 200) << a.body.dump();
        return a.status == 200 ? a.body["data"]["Leaderboard"] : json::array();
    }

  private:
    httplib::Client http_;
};

class ServerProcesses : public ::testing::TestWithParam<StoreFactory> {
  protected:
    void SetUp() override {
        url_ = GetParam().new_database_url();
        dir_ = std::filesystem::temp_directory_path() /
               ("lumenta-proc-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        config_ = (dir_ / "settings.json").string();
        std::ofstream(config_) << json{
            {"per_address_limit", {{"per_second", 0}, {"burst", 0}}},
            {"per_player_limit", {{"per_second", 0}, {"burst", 0}}},
            {"new_account_grants", {{{"name", "reveal"}, {"count", 20}}}},
            {"daily_grant", nullptr},
            {"leaderboard_refresh_ms", 100},
            {"geoip_database", ""},
            {"geoip_database_v6", ""}}.dump();
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    std::unique_ptr<ServerProcess> start() {
        auto server = std::make_unique<ServerProcess>(
            url_, std::vector<std::string>{"--title", kTitle, "--config", config_});
        EXPECT_FALSE(server->address().empty()) << server->error();
        return server;
    }

    std::string url_;
    std::filesystem::path dir_;
    std::string config_;
};

// Polls `check` until it holds or 10 s have passed: another process's writes reach a server's
// leaderboard within its refresh interval, not at once.
template <typename Check>
bool eventually(Check check) {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
        if (check()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return check();
}

std::int64_t stat_of(const json& board, const std::string& player_id) {
    for (const auto& row : board) {
        if (row["Profile"]["PlayerId"] == player_id) return row["StatValue"].get<std::int64_t>();
    }
    return -1;
}

void see_each_others_writes(ServerProcess& first, ServerProcess& second) {
    Client a(first);
    Client b(second);
    // Plain names, not structured bindings: the lambdas below capture them.
    const auto alice_login = a.login("alice");
    const auto bob_login = b.login("bob");
    const std::string& alice = alice_login.first;
    const std::string& alice_id = alice_login.second;
    const std::string& bob = bob_login.first;
    const std::string& bob_id = bob_login.second;
    // Both servers hold the board in memory: each must learn what the other wrote.
    ASSERT_EQ(a.submit(alice, 500).status, 200);
    EXPECT_TRUE(eventually([&] { return stat_of(b.board(bob), alice_id) == 500; }));
    ASSERT_EQ(b.submit(bob, 700).status, 200);
    EXPECT_TRUE(eventually([&] {
        const json board = a.board(alice);
        return !board.empty() && board[0]["Profile"]["PlayerId"] == bob_id &&
               board[0]["StatValue"] == 700;
    }));
    ASSERT_EQ(a.post("/Client/UpdateUserTitleDisplayName", {{"DisplayName", "Alice Prime"}}, alice)
                  .status,
              200);
    EXPECT_TRUE(eventually([&] {
        for (const auto& row : b.board(bob)) {
            if (row["Profile"]["PlayerId"] == alice_id) return row["DisplayName"] == "Alice Prime";
        }
        return false;
    }));
    // The same login through the other server finds the same account.
    EXPECT_EQ(b.login("alice").second, alice_id);

    // One item of 20 uses, consumed by 50 calls spread over both servers at once.
    const Answer inventory = a.post("/Client/GetUserInventory", json::object(), alice);
    ASSERT_EQ(inventory.status, 200) << inventory.body.dump();
    std::string item;
    for (const auto& i : inventory.body["data"]["Inventory"]) {
        if (i["DisplayName"] == "reveal") item = i["ItemInstanceId"].get<std::string>();
    }
    ASSERT_FALSE(item.empty());
    std::atomic<int> consumed{0};
    std::atomic<int> refused{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 50; ++t) {
        threads.emplace_back([&, t] {
            Client c(t % 2 == 0 ? first : second);
            const Answer r = c.post("/Client/ConsumeItem",
                                    {{"ItemInstanceId", item}, {"ConsumeCount", 1}}, alice);
            if (r.status == 200) ++consumed;
            if (r.status == 400) ++refused;
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(consumed.load(), 20);
    EXPECT_EQ(refused.load(), 30);
    const Answer after = b.post("/Client/GetUserInventory", json::object(), alice);
    for (const auto& i : after.body["data"]["Inventory"]) {
        if (i["ItemInstanceId"] == item) {
            EXPECT_EQ(i["RemainingUses"], 0);
        }
    }
}

TEST_P(ServerProcesses, TwoServersOnOneDatabaseSeeEachOthersWrites) {
    auto first = start();
    auto second = start();
    ASSERT_FALSE(first->address().empty());
    ASSERT_FALSE(second->address().empty());
    see_each_others_writes(*first, *second);
    // The clients have gone: both stop at once and cleanly.
    EXPECT_EQ(first->stop(), 0);
    EXPECT_EQ(second->stop(), 0);
}

INSTANTIATE_TEST_SUITE_P(Stores, ServerProcesses, ::testing::ValuesIn(all_store_factories()),
                         factory_name);

}  // namespace
}  // namespace lumenta::server::testing
