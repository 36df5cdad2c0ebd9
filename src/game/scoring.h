#pragma once

#include <string_view>

namespace lumenta {

// The two game types that play differently: with a list of words to find, or without one.
enum class GameKind { kWithList, kNoList };

// The game-type text that selects the no-list game.
inline constexpr std::string_view kNoListType = "noList";
// Leaderboards (and the saved keys of their local bests).
inline constexpr std::string_view kDefaultLeaderboard = "defaultLeaderboard";
inline constexpr std::string_view kNoWordListLeaderboard = "noWordList";

GameKind game_kind(std::string_view game_type);
std::string_view leaderboard_for(GameKind kind);

// The points of a found word of `length` characters, with `words_left` words still to find
// after it and `stars` stars: the base value (11 - length with a list, the length without)
// times the words left, times 1 + stars / 10 in double precision, rounded up. Words found
// after the count has reached zero (a no-list game accepts words of the whole pool) score
// nothing rather than take points away.
int word_points(GameKind kind, int length, int words_left, int stars);

}  // namespace lumenta
