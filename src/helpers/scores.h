#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "helpers/game_settings.h"
#include "services/platform/platform_leaderboards.h"
#include "services/saved_data.h"

namespace lumenta {

// The player's scores: the local best of each leaderboard, saved under the leaderboard's name,
// and the post of every finished game's score to the platform's own game service and to the
// backend.
class Scores final {
  public:
    struct Deps {
        // The hub's `platform` ("ios", "google", "amazon", "other" or "simulator").
        std::string platform;
        // The platform leaderboard identifiers (`gameServicesMapping`); null: none.
        const GameSettings* settings = nullptr;
        PlatformLeaderboards services{};
        // Calls the backend's score function with a leaderboard name and a score; may be empty.
        std::function<void(std::string_view leaderboard, int score)> update_score;
    };

    // Scores kept locally only.
    explicit Scores(SavedData& saved) : saved_(&saved) {}
    Scores(SavedData& saved, Deps deps) : saved_(&saved), deps_(std::move(deps)) {}

    // The score post of a finished game: saves `score` as the leaderboard's best at once when
    // it beats the saved one (0 when none is saved), then, whether it did or not, submits it to
    // the platform's leaderboard of that name (on "ios" and "google", when the configuration
    // names one and the service is there) and to the backend. Returns true when it was a new
    // best.
    bool postScore(int score, std::string_view leaderboard);
    // The saved best of a leaderboard, 0 when none.
    int best(std::string_view leaderboard);
    // Opens the platform's own leaderboard screen where the platform has one ("ios" and
    // "google" with the service there); false when it has none.
    bool show_platform_leaderboards();

  private:
    PlatformLeaderboard* platform_service() const;

    SavedData* saved_;
    Deps deps_;
};

}  // namespace lumenta
