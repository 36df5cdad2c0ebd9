// Game types by name, as the menu, the command line and the dumps write them.
#include "game/game_type.h"

#include <gtest/gtest.h>

namespace lumenta {
namespace {

TEST(GameType, NamesReadBackExactlyAndNothingElseIsAType) {
    EXPECT_EQ(game_type_name(GameType::kClassic), "classic");
    EXPECT_EQ(game_type_name(GameType::kNoList), "noList");
    EXPECT_EQ(game_type_name(GameType::kLastPlayed), "lastPlayed");
    for (const GameType type : kAllGameTypes) {
        SCOPED_TRACE(game_type_name(type));
        EXPECT_EQ(parse_game_type(game_type_name(type)), type);
    }
    for (const char* text : {"", "nolist", "NoList", "classic ", "daily"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parse_game_type(text), std::nullopt);
    }
}

}  // namespace
}  // namespace lumenta
