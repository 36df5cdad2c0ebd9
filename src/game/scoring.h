#pragma once

#include <optional>
#include <string_view>

#include "game/game_type.h"

namespace lumenta {

// The two ways a game plays: with a list of words to find, or without one.
enum class GameKind { kWithList, kNoList };

// Only "noList" plays without a list; every other type, and none, plays with one.
GameKind game_kind(std::optional<GameType> type);
// The leaderboard a game's score is posted to: "noWordList" without a list,
// "defaultLeaderboard" with one. Its local best is saved under the same name.
std::string_view leaderboard_for(GameKind kind);

// The points of a found word of `length` characters, with `words_left` words still to find
// after it and `stars` stars: the base value (11 - length with a list, the length without)
// times the words left, times 1 + stars / 10 in double precision, rounded up. Words found
// after the count has reached zero (a no-list game accepts words of the whole pool) score
// nothing rather than take points away.
int word_points(GameKind kind, int length, int words_left, int stars);

}  // namespace lumenta
