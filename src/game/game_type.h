#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace lumenta {

// The game types the menu and the command line start games with. A game entered without one
// (the daily challenge, the language grid) is held as none and plays like `kClassic`.
enum class GameType {
    // The game with a list of words to find under the board ("classic").
    kClassic,
    // The game without a list: 15 rows, any word of the pool counts ("noList").
    kNoList,
    // The menu's language badges: the game with a list, in the game language ("lastPlayed").
    kLastPlayed,
};

// Every type, in the order the help texts list them.
inline constexpr std::array kAllGameTypes = {GameType::kClassic, GameType::kNoList,
                                             GameType::kLastPlayed};

// The type's name as the menu, the command line and the dumps write it: "classic", "noList"
// or "lastPlayed".
std::string_view game_type_name(GameType type);

// The type of a name as `game_type_name` gives it (exact text); none for any other text.
std::optional<GameType> parse_game_type(std::string_view name);

}  // namespace lumenta
