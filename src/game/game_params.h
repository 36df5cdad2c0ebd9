#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lumenta {

// What the game scene is entered with: the game language, the game type ("noList" plays
// without a list; "classic", "lastPlayed" or none play with one), the stars, and the daily
// challenge's words in place of the language's own list.
struct GameParams {
    std::string language = "es";
    std::optional<std::string> type;
    int starNumber = 0;
    std::optional<std::vector<std::string>> words;
};

}  // namespace lumenta
