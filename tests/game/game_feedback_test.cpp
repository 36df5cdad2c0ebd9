// The game's feedback and keyboard play through the headless app: the arrows, Enter, Space
// and Escape on the board, the shaking line of a selection that spells nothing, the level in
// the strip, the first-run hint, the level-complete box's figures, the no-list counter, the
// colour of a found word's button and the daily challenge's mark on the menu.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "base/utf8.h"
#include "game/game_params.h"
#include "puzzle/word_search.h"
#include "support/app_harness.h"
#include "support/game_moves.h"

namespace lumenta {
namespace {

using testing::AppHarness;
using testing::AppSetup;
using testing::cell;
using testing::find_word;
using testing::place_of;
using testing::start_in_game;
using testing::state;
using testing::words_of;

// Moves the keyboard's cursor onto `to` with the arrows (showing it first when hidden).
void move_cursor(AppHarness& h, Cell to) {
    // With the cursor hidden, the first arrow only shows it and does not move it, so the distance
    // is measured from a state read afterwards.
    if (state(h)["cursor"].is_null()) h.run("key right");
    const auto at = state(h)["cursor"];
    // A failed ASSERT here leaves only this helper; the calling test runs on.
    ASSERT_FALSE(at.is_null());
    // Rows grow downwards and columns to the right, so a positive difference means down or right.
    const int dr = to.row - at["row"].get<int>();
    const int dc = to.col - at["col"].get<int>();
    for (int i = 0; i < std::abs(dr); ++i) h.run(dr > 0 ? "key down" : "key up");
    for (int i = 0; i < std::abs(dc); ++i) h.run(dc > 0 ? "key right" : "key left");
    ASSERT_EQ(state(h)["cursor"], cell(to));
}

// A channel of a "#rrggbb" colour, 0 to 1.
float channel(const std::string& hex, std::size_t i) {
    // Skips the "#" and reads two hex digits: for "#ff8000" and i = 1 that is "80", 128 / 255,
    // about 0.5.
    return static_cast<float>(std::stoi(hex.substr(1 + 2 * i, 2), nullptr, 16)) / 255.0F;
}

TEST(GameKeys, TheCursorShowsAtTheFirstKeyAndStopsAtTheEdges) {
    AppHarness h;
    start_in_game(h, {"en", GameType::kClassic, 0, std::nullopt});
    EXPECT_EQ(state(h)["cursor"], nullptr) << "no cursor before a key is used";
    h.run("key left");
    EXPECT_EQ(state(h)["cursor"], cell({1, 1})) << "the first key only shows it";
    // Already in the corner cell, since cells count from 1: both keys must leave the cursor there
    // rather than wrap round.
    h.run("key left");
    h.run("key up");
    EXPECT_EQ(state(h)["cursor"], cell({1, 1}));
    move_cursor(h, {10, 10});
    h.run("key down");
    h.run("key right");
    EXPECT_EQ(state(h)["cursor"], cell({10, 10}));
    EXPECT_EQ(state(h)["markedTile"], nullptr) << "moving marks nothing";
}

TEST(GameKeys, EnterAndSpaceSelectAWordForwardsOrBackwardsAsADragWould) {
    AppHarness h;
    start_in_game(h, {"en", GameType::kClassic, 0, std::nullopt});
    const auto words = words_of(state(h));
    ASSERT_GE(words.size(), 2U);
    // Each round takes a different word, so the second never marks one already found.
    for (const bool backwards : {false, true}) {
        SCOPED_TRACE(backwards ? "last letter first" : "first letter first");
        const std::size_t i = backwards ? 1 : 0;
        WordMark m = place_of(state(h), words[i]);
        // Swapping the ends makes the cursor start on the last letter, as a drag from the end of
        // the word would.
        if (backwards) std::swap(m.start, m.end);
        move_cursor(h, m.start);
        // The two keys change places between the rounds, so each is tried both for setting the
        // mark and for closing the selection.
        h.run(backwards ? "key space" : "key enter");
        EXPECT_EQ(state(h)["markedTile"], cell(m.start));
        move_cursor(h, m.end);
        h.run(backwards ? "key enter" : "key space");
        const auto s = state(h);
        EXPECT_EQ(s["markedTile"], nullptr);
        EXPECT_TRUE(s["wordButtons"][i]["found"]);
        EXPECT_EQ(s["cursor"], cell(m.end)) << "the cursor stays where the word ended";
    }
    // One line for each round's word, and none from the cursor's travels.
    EXPECT_EQ(state(h)["board"]["lines"].size(), 2U);
}

TEST(GameKeys, APairOutOfLineMovesTheMarkAndEscapeTakesItAwayThenGoesBack) {
    AppHarness h;
    start_in_game(h, {"en", GameType::kClassic, 0, std::nullopt});
    move_cursor(h, {1, 1});
    h.run("key enter");
    move_cursor(h, {2, 4});  // neither row, column nor diagonal of (1, 1)
    h.run("key enter");
    // One row and three columns apart make no straight line, so the second Enter starts afresh at
    // (2, 4) instead of judging a selection.
    EXPECT_EQ(state(h)["markedTile"], cell({2, 4}));
    EXPECT_EQ(state(h)["board"]["lines"].size(), 0U);
    EXPECT_FALSE(state(h)["missFlash"]) << "a mark that moves is no miss";

    h.run("key escape");
    EXPECT_EQ(state(h)["markedTile"], nullptr);
    EXPECT_EQ(h.dump()["scene"], "game") << "the first Escape only takes the mark away";
    h.run("key escape");
    // Going back changes the scene over time, so the scene is read only after a wait.
    h.run("wait 500");
    EXPECT_EQ(h.dump()["scene"], "menu") << "with nothing marked Escape is the back key";
}

TEST(GameKeys, AFingerPutsTheCursorAwayAndKeysDoNothingUnderAnOverlay) {
    AppHarness h;
    start_in_game(h, {"es", std::nullopt, 0, std::vector<std::string>{"gato"}});
    h.run("key right");
    ASSERT_FALSE(state(h)["cursor"].is_null());
    // The list holds this one word, so finding it also completes the level and brings up the box
    // that the rest of the test needs.
    ASSERT_TRUE(find_word(h, "gato"));
    EXPECT_EQ(state(h)["cursor"], nullptr);
    h.run("wait 500");
    ASSERT_EQ(h.dump()["overlay"], "defaultv2");
    h.run("key right");
    h.run("key down");
    // On the board any arrow would have shown the cursor again, so a null here means the keys
    // never reached it.
    EXPECT_EQ(state(h)["cursor"], nullptr) << "the box is modal";
    EXPECT_EQ(h.dump()["overlay"], "defaultv2");
    h.run("key escape");
    h.run("wait 800");
    EXPECT_EQ(h.dump()["scene"], "menu") << "Escape on the box is its back key: home";
}

TEST(GameKeys, EnterOnTheLevelCompleteBoxPlaysTheNextLevel) {
    AppHarness h;
    start_in_game(h, {"es", std::nullopt, 0, std::vector<std::string>{"gato"}});
    ASSERT_TRUE(find_word(h, "gato"));
    h.run("wait 500");
    ASSERT_EQ(h.dump()["overlay"], "defaultv2");
    // Read before the presses, as the level to count from.
    const int level = state(h)["level"].get<int>();
    h.run("key enter");
    // Sent with no wait after the first press, so it arrives before the change to the next level
    // has had time to run. It must not skip a level.
    h.run("key enter");
    h.run("wait 800");
    EXPECT_EQ(h.dump()["overlay"], nullptr);
    EXPECT_EQ(h.dump()["scene"], "game");
    EXPECT_EQ(state(h)["level"], level + 1) << "one next level for two presses";
    EXPECT_EQ(state(h)["board"]["lines"].size(), 0U) << "a new puzzle";
}

TEST(GameFeedback, ASelectionThatSpellsNothingShakesItsLineAndTheLineGoes) {
    AppHarness h;
    start_in_game(h, {"en", GameType::kClassic, 0, std::nullopt});
    const auto s = state(h);
    const double ts = s["tileSize"].get<double>();
    // Half a tile in from the board's corner is the centre of the first tile; the drag ends one
    // tile to the right, at the centre of its neighbour.
    const double x = s["boardLeft"].get<double>() + 0.5 * ts;
    const double y = s["boardTop"].get<double>() + 0.5 * ts;
    // Two letters never spell a listed word (they have four or more).
    h.run("drag " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(x + ts) +
          " " + std::to_string(y));
    EXPECT_TRUE(state(h)["missFlash"]);
    // The line of a miss is not kept among the board's lines, even while it still shakes.
    EXPECT_EQ(state(h)["board"]["lines"].size(), 0U);
    h.run("wait 600");
    EXPECT_FALSE(state(h)["missFlash"]);
    // Tapping a tile and then the next one is a miss too.
    move_cursor(h, {3, 3});
    // Marks (3, 3) and closes on (4, 3). The two are in line, so this is judged as a selection and
    // misses, unlike a pair out of line, which only moves the mark.
    h.run("key enter");
    h.run("key down");
    h.run("key enter");
    EXPECT_TRUE(state(h)["missFlash"]);
    EXPECT_EQ(state(h)["score"], 0);
}

TEST(GameFeedback, TheStripShowsTheLevelOfTheLanguageAndTheNextLevelRaisesIt) {
    AppSetup setup;
    // The two languages have different levels, so reading the wrong one would show 2 instead of 7.
    setup.saved = {{"level_es", 7}, {"level_en", 2}, {"uiLanguage", "es"}};
    AppHarness h(setup);
    start_in_game(h, {"es", std::nullopt, 0, std::vector<std::string>{"gato"}});
    EXPECT_EQ(state(h)["level"], 7);
    EXPECT_EQ(state(h)["levelText"], "Nivel 7");
    ASSERT_TRUE(find_word(h, "gato"));
    h.run("wait 600");
    h.tap("play");
    EXPECT_EQ(state(h)["levelText"], "Nivel 8");
}

TEST(GameFeedback, TheLevelCompleteBoxShowsThePointsAndTheBestOfItsLeaderboard) {
    // One run with no saved best, which any score beats, and one with a best of 5000 to measure
    // the score against.
    for (const int saved_best : {0, 5000}) {
        SCOPED_TRACE(saved_best);
        AppSetup setup;
        setup.saved = {{"uiLanguage", "en"}};
        // For 0 the key is left out altogether, as on a first run, and the box must then take the
        // best as 0.
        if (saved_best > 0) setup.saved["defaultLeaderboard"] = saved_best;
        AppHarness h(setup);
        start_in_game(h, {"es", GameType::kClassic, 0, std::vector<std::string>{"gato", "sol"}});
        ASSERT_TRUE(find_word(h, "gato"));
        ASSERT_TRUE(find_word(h, "sol"));
        h.run("wait 600");
        ASSERT_EQ(h.dump()["overlay"], "defaultv2");
        const int score = state(h)["score"].get<int>();
        ASSERT_GT(score, 0);
        const auto params = h.overlay()["params"];
        EXPECT_EQ(params["header"], "Level complete!") << "the texts stay as they were";
        EXPECT_EQ(params["subHeader"], h.utils().returnLocalString("levelCompleteSub"));
        // A score beyond the saved best is the new best, set off in gold.
        nlohmann::json best = {{"label", "Best"}, {"value", std::to_string(saved_best)}};
        // The expected entry follows the score actually reached, so the test does not depend on
        // how points are counted. A score equal to the best is not a new one.
        if (score > saved_best) {
            best = {{"label", "New best!"}, {"value", std::to_string(score)}, {"highlight", true}};
        }
        // Points come first, then the best. The whole value is compared, so a "highlight" on a
        // best that was not beaten would fail too.
        const nlohmann::json stats = {{{"label", "Points"}, {"value", std::to_string(score)}},
                                      best};
        EXPECT_EQ(params["stats"], stats);
    }
}

TEST(GameFeedback, ANoListGameCountsTheHiddenWordsFound) {
    AppHarness h;
    start_in_game(h, {"en", GameType::kNoList, 0, std::nullopt});
    const auto words = words_of(state(h));
    // The counter's total is the number of words in the puzzle, though the player sees no list of
    // them.
    const std::string hidden = std::to_string(words.size());
    EXPECT_EQ(state(h)["wordCounter"], "0 / " + hidden);
    ASSERT_TRUE(find_word(h, words[0]));
    h.run("wait 50");
    EXPECT_EQ(state(h)["wordCounter"], "1 / " + hidden);
    // Finding it again scores nothing new and counts nothing new.
    find_word(h, words[0]);
    // The same wait as after the first find, so that a late change of the counter would be seen.
    h.run("wait 50");
    EXPECT_EQ(state(h)["wordCounter"], "1 / " + hidden);

    AppHarness listed;
    start_in_game(listed, {"en", GameType::kClassic, 0, std::nullopt});
    EXPECT_EQ(state(listed)["wordCounter"], nullptr) << "a game with a list shows none";
}

TEST(GameFeedback, AFoundWordsButtonTakesTheColourOfItsLine) {
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        AppSetup setup;
        setup.saved = {{"darkMode", dark ? 1 : 0}, {"autoDarkMode", 0}};
        AppHarness h(setup);
        start_in_game(h, {"en", GameType::kClassic, 0, std::nullopt});
        const auto words = words_of(state(h));
        // Taken before anything is found: the plain button colour that the line's colour is
        // blended over.
        const std::string face = state(h)["wordButtons"][0]["color"];
        // Words are found in list order, so line i belongs to button i. The check after the loop
        // needs a third word that is still unfound.
        for (std::size_t i = 0; i < 2; ++i) {
            ASSERT_TRUE(find_word(h, words[i]));
            const auto s = state(h);
            const std::string line = s["board"]["lines"][i]["color"];
            const float alpha = s["board"]["lines"][i]["alpha"].get<float>();
            const std::string got = s["wordButtons"][i]["color"];
            for (std::size_t c = 0; c < 3; ++c) {
                // The line's colour laid over the button's at the line's alpha: with alpha 0.5, a
                // line channel of 1.0 and a face of 0.8 give 0.9.
                const float want = alpha * channel(line, c) + (1 - alpha) * channel(face, c);
                // Two steps of 255 are allowed because the colours compared were already rounded
                // to whole channel values.
                EXPECT_NEAR(channel(got, c), want, 2.0F / 255) << got << " from " << line;
            }
        }
        const auto s = state(h);
        EXPECT_NE(s["wordButtons"][0]["color"], s["wordButtons"][1]["color"])
            << "two finds, two colours";
        EXPECT_EQ(s["wordButtons"][2]["color"], face);
    }
}

TEST(GameFeedback, TheFirstRunHintShowsOverTheFirstPuzzleOnceEver) {
    // Declared outside both blocks so that it outlives the two apps. The first one is destroyed at
    // the end of its block, and the second starts on the files it left.
    testing::TempDir docs;
    {
        AppSetup setup;
        setup.docs = docs.path().string();
        AppHarness h(setup);
        start_in_game(h, {"en", GameType::kClassic, 0, std::nullopt});
        EXPECT_TRUE(state(h)["firstRunHint"]);
        // Looked up by its text as well, so that the flag alone cannot pass for a hint on the
        // screen.
        EXPECT_NE(h.engine().find_by_text(h.utils().returnLocalString("firstRunHint")), nullptr);
        // It lets drags through, and the first find takes it away.
        ASSERT_TRUE(find_word(h, words_of(state(h))[0]));
        EXPECT_FALSE(state(h)["firstRunHint"]);
        // The flag drops at once, but the text is given time to leave the screen.
        h.run("wait 500");
        EXPECT_EQ(h.engine().find_by_text(h.utils().returnLocalString("firstRunHint")), nullptr);
    }
    {
        AppSetup setup;
        setup.docs = docs.path().string();
        AppHarness h(setup);
        // Another kind of game on the same documents folder: having seen the hint in one kind is
        // enough for the other.
        start_in_game(h, {"en", GameType::kNoList, 0, std::nullopt});
        EXPECT_FALSE(state(h)["firstRunHint"]) << "shown once ever, not once a run";
    }
}

TEST(GameFeedback, TheMenuMarksTheDailyChallengeOnceTodaysIsFinished) {
    testing::TempDir docs;
    AppSetup setup;
    setup.docs = docs.path().string();
    {
        AppHarness h(setup);
        start_in_game(h, {"es", GameType::kClassic, 0, std::vector<std::string>{"gato"}});
        EXPECT_TRUE(state(h)["daily"]);
        ASSERT_TRUE(find_word(h, "gato"));
        h.run("wait 600");
        // The mark is read from the menu, so the test leaves the finished game through the box's
        // home button and waits for the scene to change.
        h.tap("home", 800);
        ASSERT_EQ(h.dump()["scene"], "menu");
        EXPECT_TRUE(state(h)["dailyDone"]);
        // The state's flag and the node drawn for it are checked separately.
        EXPECT_NE(h.engine().find_by_id("dailyDone"), nullptr);
    }
    {
        // A finished game of the language's own list is no daily challenge.
        testing::TempDir other;
        AppSetup fresh;
        fresh.docs = other.path().string();
        AppHarness h(fresh);
        h.start();
        h.run("wait 2500");
        ASSERT_EQ(h.dump()["scene"], "menu");
        EXPECT_FALSE(state(h)["dailyDone"]);
    }
    {
        // Yesterday's mark is not today's.
        setup.saved = {{"dailyChallengeDone", "2001-01-01"}};
        // A new folder, so that today's mark from the first block is absent and the saved date is
        // the only one the menu can find.
        testing::TempDir old;
        setup.docs = old.path().string();
        AppHarness h(setup);
        h.start();
        h.run("wait 2500");
        ASSERT_EQ(h.dump()["scene"], "menu");
        EXPECT_FALSE(state(h)["dailyDone"]);
    }
}

}  // namespace
}  // namespace lumenta
