// Word points, the star masking of word labels, the game layout, levels and local bests.
#include "game/scoring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "base/memory_file_system.h"
#include "base/utf8.h"
#include "game/game_layout.h"
#include "game/word_label.h"
#include "helpers/scores.h"
#include "helpers/user_levels.h"

namespace lumenta {
namespace {

// The with-list rows agree with (11 - length) * words_left and the no-list rows with length *
// words_left, both times 1 + stars / 10 and rounded up. Four letters, nine words left and two
// stars: 7 * 9 = 63, times 1.2 is 75.6, so 76. Six letters, ten left and one star: 50 * 1.1 lands
// a hair over 55 in floating point, and rounding up makes it 56; rounding to nearest would give
// 55. A count of -3 would make the product negative, and the result is held at 0.
TEST(WordPoints, FollowTheFormulaWithItsRoundingAndNeverGoNegative) {
    struct Case {
        const char* name;
        GameKind kind;
        int length, words_left, stars, points;
    };
    const Case cases[] = {
        {"worked example", GameKind::kWithList, 4, 9, 0, 63},
        {"two stars round up", GameKind::kWithList, 4, 9, 2, 76},
        {"one star on 50 is just above 55", GameKind::kWithList, 6, 10, 1, 56},
        {"ten stars double", GameKind::kWithList, 6, 10, 10, 100},
        {"the last word scores nothing", GameKind::kWithList, 3, 0, 3, 0},
        {"short words are worth more", GameKind::kWithList, 3, 1, 0, 8},
        {"long words are worth less", GameKind::kWithList, 10, 1, 0, 1},
        {"no list: long words are worth more", GameKind::kNoList, 10, 2, 0, 20},
        {"no list past the end of the count", GameKind::kNoList, 7, -3, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(word_points(c.kind, c.length, c.words_left, c.stars), c.points) << c.name;
    }
    // Only the no-list game posts to its own board. A last-played game and a missing type both end
    // on the default one.
    EXPECT_EQ(leaderboard_for(game_kind(GameType::kNoList)), "noWordList");
    EXPECT_EQ(leaderboard_for(game_kind(GameType::kClassic)), "defaultLeaderboard");
    EXPECT_EQ(leaderboard_for(game_kind(GameType::kLastPlayed)), "defaultLeaderboard");
    EXPECT_EQ(leaderboard_for(game_kind(std::nullopt)), "defaultLeaderboard");
}

TEST(WordLabel, HidesByLetterOccurrenceAndAtMostTheStars) {
    // A fixed seed makes the draws the same on each run, so a failing round can be repeated.
    Random random(11);
    EXPECT_EQ(masked_label("casa", 0, random), "casa");
    for (int round = 0; round < 200; ++round) {
        const std::string label = masked_label("banana", 3, random);
        ASSERT_EQ(label.size(), 6U);
        // Asking for 3 stars allows 1 to 3 hidden letters, so a round that hides fewer than asked
        // passes, while one that hides none or four fails.
        const auto stars = std::count(label.begin(), label.end(), '*');
        EXPECT_GE(stars, 1);
        EXPECT_LE(stars, 3);
        // The a's (and n's) are hidden from the left: a hidden one never follows a shown one.
        for (const char letter : {'a', 'n'}) {
            // Starts again for each letter, as the order only matters among equal letters.
            // "b*n*na" passes for the a's; "ban*na" fails, since its first a is shown and its
            // second hidden.
            bool shown_before = false;
            for (std::size_t i = 0; i < 6; ++i) {
                if (std::string("banana")[i] != letter) continue;
                if (label[i] == letter) shown_before = true;
                if (label[i] == '*') {
                    EXPECT_FALSE(shown_before) << label;
                }
            }
        }
        // The accented letter takes two bytes, so a mask that worked on bytes could leave half of
        // it behind and make the text invalid UTF-8.
        const std::string accented = masked_label("pájaro", 2, random);
        EXPECT_TRUE(utf8::is_valid(accented)) << "letters are hidden whole: " << accented;
    }
    // Every letter drawn many times: the label ends all hidden, never longer than the word.
    EXPECT_EQ(masked_label("ñu", 50, random), "**");
}

TEST(GameLayout, TheNarrowerSpaceDecidesTheTile) {
    // 320 x 569: (320 - 20) / 10 = 30 against (569 - 205) / 10 = 36.4, the width decides.
    GameLayout narrow = GameLayout::compute(GameKind::kWithList, 320, 569, 0);
    EXPECT_FLOAT_EQ(narrow.tile_size, 30);
    // Ten tiles of 30 fill 300 of the 320 units, and the 20 left over are split between the two
    // sides.
    EXPECT_FLOAT_EQ(narrow.board_left, 10);
    EXPECT_FLOAT_EQ(narrow.board_top, 40);
    // The board ends at 40 + 10 * 30 = 340, and the buttons start 5 units below it.
    EXPECT_FLOAT_EQ(narrow.button_base, 345);
    // 360 x 480: 34 against 27.5, the height decides; tiles are whole units.
    EXPECT_FLOAT_EQ(GameLayout::compute(GameKind::kWithList, 360, 480, 0).tile_size, 27);
    // 320.06 wide (a 720 x 1280 phone): 30.006 gives 30-unit tiles, centred.
    const GameLayout phone = GameLayout::compute(GameKind::kWithList, 320.06F, 569, 0);
    EXPECT_FLOAT_EQ(phone.tile_size, 30);
    // (320.06 - 300) / 2 = 10.03. The comparison is loose because 320.06 has no exact float value.
    EXPECT_NEAR(phone.board_left, 10.03, 1e-3);
    // Equal spaces: the vertical one is taken (same value).
    EXPECT_FLOAT_EQ(GameLayout::compute(GameKind::kWithList, 320, 505, 0).tile_size, 30);
    // No list: 15 rows under H - 95.
    const GameLayout no_list = GameLayout::compute(GameKind::kNoList, 360, 480, 20);
    EXPECT_EQ(no_list.rows, 15);
    // 385 / 15 is 25.67, cut to 25. The 360 width would allow more, so the height decides here
    // too.
    EXPECT_FLOAT_EQ(no_list.tile_size, std::floor((480.0F - 95) / 15));
    // The last argument moves the board down: 40 as in the first layout, plus the 20 passed here.
    EXPECT_FLOAT_EQ(no_list.board_top, 60);
}

TEST(LevelsAndBests, AreSavedAndRaisedOnePerCall) {
    MemoryFileSystem files;
    SavedData saved(files, "docs");
    UserLevels levels(saved);
    // Reading a level that was never saved also writes it, which the next check relies on.
    EXPECT_EQ(levels.getUserLevel("ca"), 1);
    EXPECT_EQ(saved.getValue("level_ca"), SavedValue(1)) << "a first read saves 1";
    EXPECT_EQ(levels.putUserLevel("ca"), 2);
    saved.setValue("level_es", "na", Save::kNow);
    EXPECT_EQ(levels.putUserLevel("es"), 2) << "an old text level counts as 1";

    Scores scores(saved);
    EXPECT_TRUE(scores.postScore(120, "defaultLeaderboard"));
    EXPECT_FALSE(scores.postScore(90, "defaultLeaderboard"));
    // An equal score is not a new best; only a strictly higher one returns true.
    EXPECT_FALSE(scores.postScore(120, "defaultLeaderboard"));
    EXPECT_EQ(scores.best("defaultLeaderboard"), 120);
    EXPECT_EQ(scores.best("noWordList"), 0);
    // A second SavedData over the same files reads what was written there, so the best must have
    // left the memory of the first one.
    SavedData reread(files, "docs");
    EXPECT_EQ(reread.getValue("defaultLeaderboard"), SavedValue(120));
}

}  // namespace
}  // namespace lumenta
