#pragma once

#include <cstdint>
#include <string>

namespace lumenta {

// A phone platform's own game service as far as leaderboards go: scores submitted to one of its
// leaderboards, and its own leaderboard screen. Calls return at once; answers, where the
// platform gives any, are not used. The desktop has no such service.
class PlatformLeaderboard {
  public:
    virtual ~PlatformLeaderboard() = default;
    // Submits `score` as the player's score in the platform leaderboard `leaderboard_id`
    // (the service keeps the player's best).
    virtual void submit_score(const std::string& leaderboard_id, std::int64_t score) = 0;
    // Opens the platform's own leaderboard screen over the game.
    virtual void show_leaderboards() = 0;
};

// The leaderboard services a phone build has: Game Center on "ios", Google Play Games on
// "google"; null members are services it lacks.
struct PlatformLeaderboards {
    PlatformLeaderboard* game_center = nullptr;
    PlatformLeaderboard* play_games = nullptr;
};

}  // namespace lumenta
