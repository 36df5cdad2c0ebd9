#pragma once

#include <string_view>

#include "services/saved_data.h"

namespace lumenta {

// The player's scores: the local best of each leaderboard, saved under the leaderboard's name.
class Scores final {
  public:
    explicit Scores(SavedData& saved) : saved_(&saved) {}

    // Saves `score` as the leaderboard's best at once when it beats the saved one (0 when none
    // is saved); returns true when it did.
    bool postScore(int score, std::string_view leaderboard);
    // The saved best of a leaderboard, 0 when none.
    int best(std::string_view leaderboard);

  private:
    SavedData* saved_;
};

}  // namespace lumenta
