/*
 * Sorts game types into two kinds; the kind picks both the leaderboard and the base value of a
 * found word.
 */
#include "game/scoring.h"

#include <algorithm>
#include <cmath>

#include "services/saved_keys.h"

namespace lumenta {

GameKind game_kind(std::optional<GameType> type) {
    return type == GameType::kNoList ? GameKind::kNoList : GameKind::kWithList;
}

std::string_view leaderboard_for(GameKind kind) {
    return kind == GameKind::kNoList ? saved_keys::kNoWordList : saved_keys::kDefaultLeaderboard;
}

int word_points(GameKind kind, int length, int words_left, int stars) {
    const int base = kind == GameKind::kNoList ? length : 11 - length;
    const double product = static_cast<double>(base) *
                           static_cast<double>(std::max(0, words_left)) *
                           (1.0 + static_cast<double>(stars) / 10.0);
    // With a list, 4 letters, 3 words left and 2 stars give 7 * 3 * 1.2 = 25.2, so 26. A length
    // above 11 makes the base negative and scores 0.
    return std::max(0, static_cast<int>(std::ceil(product)));
}

}  // namespace lumenta
