// Selecting without dragging through the headless app: tap the first letter, then the last;
// found words struck through in the list.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>

#include "base/utf8.h"
#include "game/game_params.h"
#include "puzzle/word_search.h"
#include "support/app_harness.h"
#include "support/game_moves.h"

namespace lumenta {
namespace {

using testing::AppHarness;
using testing::cell;
using testing::place_of;
using testing::state;
using testing::words_of;

std::string at(const nlohmann::json& s, Cell c) {
    const double ts = s["tileSize"].get<double>();
    return std::to_string(s["boardLeft"].get<double>() + (c.col - 0.5) * ts) + " " +
           std::to_string(s["boardTop"].get<double>() + (c.row - 0.5) * ts);
}

void tap(AppHarness& h, Cell c) {
    h.run("tap " + at(state(h), c));
}

TEST(GameTap, TwoTapsFindAWordForwardsOrBackwardsAndStrikeItThrough) {
    AppHarness h;
    h.app().startup().set_first_scene("game",
                                      GameParams{"en", GameType::kClassic, 0, std::nullopt});
    h.start();
    h.run("wait 100");
    const auto words = words_of(state(h));
    ASSERT_GE(words.size(), 3U);
    for (const bool backwards : {false, true}) {
        SCOPED_TRACE(backwards ? "last letter first" : "first letter first");
        const std::size_t i = backwards ? 1 : 0;
        WordMark m = place_of(state(h), words[i]);
        if (backwards) std::swap(m.start, m.end);
        const int score_before = state(h)["score"].get<int>();
        tap(h, m.start);
        EXPECT_EQ(state(h)["board"]["markedTile"], cell(m.start));
        tap(h, m.end);
        const auto s = state(h);
        EXPECT_EQ(s["board"]["markedTile"], nullptr);
        EXPECT_TRUE(s["wordButtons"][i]["found"]);
        EXPECT_TRUE(s["wordButtons"][i]["struck"]);
        EXPECT_FALSE(s["wordButtons"][2]["struck"]);
        // The points float over the word for a moment.
        EXPECT_EQ(s["floatingPoints"], "+" + std::to_string(s["score"].get<int>() - score_before));
        h.run("wait 1200");
        EXPECT_EQ(state(h)["floatingPoints"], nullptr);
    }
    EXPECT_EQ(state(h)["board"]["lines"].size(), 2U);
}

TEST(GameTap, ATapThatDoesNotLineUpMovesTheMarkAndASecondTapOnItTakesItAway) {
    AppHarness h;
    h.app().startup().set_first_scene("game",
                                      GameParams{"en", GameType::kClassic, 0, std::nullopt});
    h.start();
    h.run("wait 100");
    tap(h, {1, 1});
    tap(h, {2, 4});  // neither row, column nor diagonal of (1, 1)
    EXPECT_EQ(state(h)["board"]["markedTile"], cell({2, 4}));
    EXPECT_EQ(state(h)["board"]["lines"].size(), 0U);
    tap(h, {2, 4});
    EXPECT_EQ(state(h)["board"]["markedTile"], nullptr);
    // A drag still finds words while a tile is marked, and takes the mark away.
    tap(h, {1, 1});
    ASSERT_TRUE(testing::find_word(h, words_of(state(h))[0]));
    EXPECT_EQ(state(h)["board"]["markedTile"], nullptr);
    EXPECT_TRUE(state(h)["wordButtons"][0]["found"]);
}

}  // namespace
}  // namespace lumenta
