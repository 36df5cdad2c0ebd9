#pragma once

#include <string_view>

#include "services/saved_keys.h"

namespace lumenta::leaderboard_names {

// The two leaderboards: the scores of games with a word list, and of no-list games. Each name
// is also the saved key of the local best and the text key of the board's title.
inline constexpr std::string_view kDefaultLeaderboard = saved_keys::kDefaultLeaderboard;
inline constexpr std::string_view kNoWordList = saved_keys::kNoWordList;

}  // namespace lumenta::leaderboard_names
