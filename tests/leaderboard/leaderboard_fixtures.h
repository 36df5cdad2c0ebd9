#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "support/app_harness.h"
#include "support/loopback_backend.h"

namespace lumenta::testing {

// The game's server library on loopback (without rate limits, and with the ranks refreshed at
// once), and a client of the test's own that plays other players: each signs in with its own id,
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

    LoopbackServer server_;
};

}  // namespace lumenta::testing
