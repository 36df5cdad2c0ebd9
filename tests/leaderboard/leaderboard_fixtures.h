#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "support/app_harness.h"

namespace lumenta::server {
class Server;
}

namespace lumenta::testing {

// Steps the headless app one virtual millisecond at a time until `done` holds or 20 real
// seconds have passed; loopback answers arrive in real time.
inline bool run_until(AppHarness& h, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        h.run("wait 1");
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// The game's server library on 127.0.0.1 with a temporary SQLite file, stopped with the object,
// and a client of the test's own that plays other players: each signs in with its own id,
// takes a name and posts scores, as the game does.
class LeaderboardServer final {
  public:
    explicit LeaderboardServer(const std::filesystem::path& dir);
    ~LeaderboardServer();
    LeaderboardServer(const LeaderboardServer&) = delete;
    LeaderboardServer& operator=(const LeaderboardServer&) = delete;

    std::string endpoint() const;
    // Signs in the player `custom_id` (made on first use), names it `name` and posts `score`
    // to `leaderboard`; false when any call failed.
    bool seed(const std::string& custom_id, const std::string& name, int score,
              const std::string& leaderboard = "defaultLeaderboard");
    // The leaderboard as the player `custom_id` reads it (100 entries at most).
    nlohmann::json board(const std::string& custom_id,
                         const std::string& leaderboard = "defaultLeaderboard");

  private:
    std::string token_of(const std::string& custom_id);
    nlohmann::json post(const std::string& path, const nlohmann::json& body,
                        const std::string& token);

    std::unique_ptr<server::Server> server_;
};

}  // namespace lumenta::testing
