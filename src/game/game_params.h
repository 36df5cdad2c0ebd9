#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/game_type.h"

namespace lumenta {

// What the game scene is entered with: the game language, the game type (none for a game
// started without one, which plays with a list), the stars, and the daily challenge's words in
// place of the language's own list.
struct GameParams {
    std::string language = "es";
    std::optional<GameType> type;
    int starNumber = 0;
    std::optional<std::vector<std::string>> words;
};

}  // namespace lumenta
