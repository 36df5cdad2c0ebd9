// The reveal itself, offline: a rewarded video's reward draws each word still to find alike
// and never a found one, marks it with a grey line that is kept with the puzzle in progress,
// and reveals nothing once every word is found.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "base/utf8.h"
#include "game/game_params.h"
#include "puzzle/word_search.h"
#include "services/event_dispatcher.h"
#include "support/app_harness.h"
#include "support/game_moves.h"

namespace lumenta {
namespace {

using nlohmann::json;
using testing::AppHarness;
using testing::TempDir;

const GameParams kGame{"en", GameType::kClassic, 0, std::nullopt};

void start_in_game(AppHarness& h) {
    h.app().startup().set_first_scene("game", kGame);
    h.start();
    h.run("wait 100");
}

void reward(AppHarness& h) {
    h.utils().eventDispatcher().dispatch(RewardEarnedEvent{"showRewarded_reveal"});
}

// The listed word a board line runs over, one way or the other; "" when none.
std::string word_of(const json& state, const json& line) {
    WordSearch search(state["rawPuzzle"].get<std::string>());
    for (const std::string& word : testing::words_of(state)) {
        for (const std::string& spelling : {word, utf8::reverse(word)}) {
            WordRecord rec{spelling, false};
            std::optional<WordMark> m = search.searchRows(spelling, rec);
            if (!m) m = search.searchColumns(spelling, rec);
            if (!m) m = search.searchDiagonalsLeft(spelling, rec);
            if (!m) m = search.searchDiagonalsRight(spelling, rec);
            if (!m) continue;
            const json a = {{"row", m->start.row}, {"col", m->start.col}};
            const json b = {{"row", m->end.row}, {"col", m->end.col}};
            if ((line["from"] == a && line["to"] == b) || (line["from"] == b && line["to"] == a))
                return word;
        }
    }
    return "";
}

TEST(Reveal, EveryWordStillToFindIsDrawnAndNoFoundOne) {
    AppHarness h;
    start_in_game(h);
    const auto words = testing::words_of(h.state());
    ASSERT_GE(words.size(), 5U);
    ASSERT_TRUE(testing::find_word(h, words[0]));
    ASSERT_TRUE(testing::find_word(h, words[1]));
    const int score = h.state()["score"];
    // Enough draws that a word left out would be a fault, not bad luck (each of at most 15
    // words is missed by 200 draws with a chance below 1e-5).
    for (int i = 0; i < 200; ++i) reward(h);
    const json s = h.state();
    std::set<std::string> revealed;
    const json& lines = s["board"]["lines"];
    ASSERT_EQ(lines.size(), 202U) << "a word may be revealed more than once";
    for (std::size_t i = 2; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]["color"], "#999999");
        revealed.insert(word_of(s, lines[i]));
    }
    EXPECT_EQ(revealed, std::set<std::string>(words.begin() + 2, words.end()));
    // Nothing counts as found.
    EXPECT_EQ(s["score"], score);
    EXPECT_EQ(s["wordsOnBoard"], static_cast<int>(words.size()) - 2);
    for (std::size_t i = 2; i < words.size(); ++i) EXPECT_EQ(s["wordButtons"][i]["found"], false);
}

TEST(Reveal, AGreyLineIsKeptWithThePuzzleAndNothingIsRevealedOnceAllAreFound) {
    TempDir docs;
    std::string revealed;
    {
        AppHarness h(720, 1280, docs.path().string());
        start_in_game(h);
        reward(h);
        ASSERT_EQ(h.state()["board"]["lines"].size(), 1U);
        revealed = word_of(h.state(), h.state()["board"]["lines"][0]);
        ASSERT_FALSE(revealed.empty());
    }  // the app quits here
    AppHarness h(720, 1280, docs.path().string());
    start_in_game(h);
    json s = h.state();
    EXPECT_TRUE(s["resumed"]);
    ASSERT_EQ(s["board"]["lines"].size(), 1U);
    EXPECT_EQ(s["board"]["lines"][0]["color"], "#999999");
    EXPECT_EQ(word_of(s, s["board"]["lines"][0]), revealed);
    for (const json& b : s["wordButtons"]) EXPECT_EQ(b["found"], false);

    for (const std::string& w : testing::words_of(s)) ASSERT_TRUE(testing::find_word(h, w)) << w;
    const std::size_t lines = h.state()["board"]["lines"].size();
    reward(h);
    EXPECT_EQ(h.state()["board"]["lines"].size(), lines);
}

}  // namespace
}  // namespace lumenta
