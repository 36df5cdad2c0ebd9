#include "game/game_type.h"

#include <array>
#include <utility>

#include "puzzle/board_params.h"

namespace lumenta {
namespace {

// The no-list name is the board's own: it is the text that puts the board in its no-list mode.
constexpr std::array<std::pair<GameType, std::string_view>, kAllGameTypes.size()> kNames = {{
    {GameType::kClassic, "classic"},
    {GameType::kNoList, BoardParams::kNoListGameType},
    {GameType::kLastPlayed, "lastPlayed"},
}};

}  // namespace

std::string_view game_type_name(GameType type) {
    for (const auto& [known, name] : kNames) {
        if (known == type) return name;
    }
    return {};
}

std::optional<GameType> parse_game_type(std::string_view name) {
    for (const auto& [known, text] : kNames) {
        if (text == name) return known;
    }
    return std::nullopt;
}

}  // namespace lumenta
