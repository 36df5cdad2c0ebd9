// The game scene through the headless app: finding words by real drags, scoring, the level
// end and the next level, the no-list game, leaving and coming back, sounds and labels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "base/utf8.h"
#include "engine/audio/sound_player.h"
#include "engine/scene/overlay_parent.h"
#include "game/game_params.h"
#include "game/scoring.h"
#include "support/app_harness.h"
#include "support/game_moves.h"

namespace lumenta {
namespace {

using testing::AppHarness;
using testing::find_word;
using testing::start_in_game;
using testing::state;
using testing::words_of;

// The harness's engine has to carry the recording player; with another kind the reference cast
// would throw. The list is returned by reference, so it belongs to the engine and must not be used
// after the harness is gone.
const std::vector<std::string>& sounds(AppHarness& h) {
    return dynamic_cast<RecordingSoundPlayer&>(h.engine().sound()).played;
}

TEST(GameScene, AFoundWordMarksItsButtonScoresAndPlaysTheSound) {
    AppHarness h;
    start_in_game(h, {"es", GameType::kClassic, 0, std::nullopt});
    const auto before = state(h);
    ASSERT_EQ(h.dump()["scene"], "game");
    const auto words = words_of(before);
    // With three words, one find leaves the puzzle open and the score above zero, so neither the
    // level end nor its sound can mix into the checks.
    ASSERT_GE(words.size(), 3U);
    EXPECT_EQ(before["wordButtons"].size(), words.size());
    EXPECT_EQ(before["scoreText"], h.utils().returnLocalString("score") + "0");

    ASSERT_TRUE(find_word(h, words[1]));
    const auto after = state(h);
    EXPECT_TRUE(after["wordButtons"][1]["found"]);
    EXPECT_FALSE(after["wordButtons"][0]["found"]);
    // Points are reckoned with the words left after the find, not before it. With ten words on the
    // board, a four-letter word gives (11 - 4) x 9 = 63.
    const int left = static_cast<int>(words.size()) - 1;
    // The length is counted in characters. An accented letter takes two bytes in UTF-8, so a byte
    // count would expect too few points.
    const int expected =
        word_points(GameKind::kWithList, static_cast<int>(utf8::length(words[1])), left, 0);
    EXPECT_EQ(after["score"], expected);
    EXPECT_EQ(after["wordsOnBoard"], left);
    h.run("wait 40");  // one frame for the texts
    EXPECT_EQ(state(h)["scoreText"],
              h.utils().returnLocalString("score") + std::to_string(expected));
    EXPECT_NE(state(h)["progressText"], "0 %");
    // The comparison takes in the whole list, so the find must play this sound once and nothing
    // else may sound.
    EXPECT_EQ(sounds(h), std::vector<std::string>{"sounds/wordFound.mp3"});
}

TEST(GameScene, AFinishedPuzzlePostsOnceShowsTheBoxAndPlayGoesToTheNextLevel) {
    AppHarness h;
    // A game without a type is played with a list and posts to the default leaderboard, as checked
    // below.
    start_in_game(h, {"en", std::nullopt, 2, std::nullopt});
    const auto words = words_of(state(h));
    for (const std::string& w : words) ASSERT_TRUE(find_word(h, w)) << w;
    const auto done = state(h);
    EXPECT_TRUE(done["scorePosted"]);
    EXPECT_EQ(h.dump()["overlay"], "defaultv2");
    // Each find adds its own sound first, so only the last entry tells about the end of the
    // puzzle.
    EXPECT_EQ(sounds(h).back(), "sounds/puzzleFinish.mp3");
    const int score = done["score"].get<int>();
    EXPECT_GT(score, 0);
    EXPECT_EQ(h.utils().getValue("defaultLeaderboard"), SavedValue(score));
    EXPECT_EQ(h.utils().getValue("lastPlayedLanguage"), SavedValue("en"));
    // Finishing alone does not raise the level. That happens when play is pressed, which is why
    // the saved file shows 2 further down.
    EXPECT_EQ(h.utils().getUserLevel("en"), 1);

    h.run("wait 500");
    h.run("tap-id play");
    h.run("wait 500");
    const auto next = state(h);
    EXPECT_EQ(h.dump()["overlay"], nullptr);
    EXPECT_EQ(next["score"], 0);
    EXPECT_FALSE(next["scorePosted"]);
    EXPECT_NE(next["rawPuzzle"], done["rawPuzzle"]);
    EXPECT_EQ(next["starNumber"], 2) << "stars stay for the next levels";
    // The file is read directly, not through the app, to show that the new level has reached the
    // disk.
    std::ifstream file(h.docs() / "savedData.json");
    EXPECT_EQ(nlohmann::json::parse(file)["level_en"], 2) << "raised in the saved file";
}

TEST(GameScene, HomeFromTheLevelCompleteBoxKeepsTheScoreAndTheLevel) {
    AppHarness h;
    start_in_game(h, {"pt", GameType::kClassic, 0, std::nullopt});
    for (const std::string& w : words_of(state(h))) ASSERT_TRUE(find_word(h, w)) << w;
    const int score = state(h)["score"].get<int>();
    // The box's own dump is used here, so its ids are those of the box and not of the scene below
    // it.
    const auto box = h.dump()["overlayState"];
    std::vector<std::string> ids;
    for (const auto& b : box["buttons"]) ids.push_back(b["id"]);
    EXPECT_EQ(ids, (std::vector<std::string>{"home", "play"})) << "only the two icons";
    h.run("wait 500");
    h.run("tap-id home");
    h.run("wait 800");
    EXPECT_EQ(h.dump()["scene"], "menu");
    EXPECT_EQ(state(h)["score"], nlohmann::json()) << "the menu's own state";
    // The game scene is still held by the scene manager after the menu has taken over, so its last
    // state can be asked for.
    auto* game = h.engine().scenes().scene("game");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->dump_state()["score"], score);
    // Going home is not going on: the level stays at 1 because only the next level raises it.
    EXPECT_EQ(h.utils().getUserLevel("pt"), 1);
}

TEST(GameScene, LeavingByTheBackIconKeepsThePuzzleAndItsScoreAndPostsNothing) {
    AppHarness h;
    start_in_game(h, {"fr", GameType::kClassic, 0, std::nullopt});
    const auto words = words_of(state(h));
    ASSERT_TRUE(find_word(h, words[0]));
    const int score = state(h)["score"].get<int>();
    const std::string puzzle = state(h)["rawPuzzle"];
    h.run("tap-id back");
    h.run("wait 400");
    EXPECT_EQ(h.dump()["scene"], "menu");
    // No value at all is expected, not a zero: leaving an unfinished puzzle must not write a
    // leaderboard entry.
    EXPECT_FALSE(h.utils().getValue("defaultLeaderboard").has_value());
    // Entering with the same language and type leads back to the slot that the find above was kept
    // in.
    h.utils().changeScene("game", GameParams{"fr", GameType::kClassic, 0, std::nullopt});
    h.run("wait 400");
    const auto again = state(h);
    EXPECT_EQ(again["score"], score);
    EXPECT_EQ(again["rawPuzzle"], puzzle) << "the same puzzle, not a new grid";
    EXPECT_TRUE(again["resumed"]);
    // One word was found before leaving, so the count must resume one below the full list and not
    // start again.
    EXPECT_EQ(again["wordsOnBoard"], static_cast<int>(words_of(again).size()) - 1);
}

TEST(GameScene, ANoListGameHasNoButtonsFifteenRowsAndPostsWhenTheCountRunsOut) {
    AppHarness h;
    start_in_game(h, {"es", GameType::kNoList, 0, std::nullopt});
    const auto s = state(h);
    EXPECT_EQ(s["rows"], 15);
    EXPECT_TRUE(s["wordButtons"].empty());
    EXPECT_TRUE(s["board"]["noList"]);
    const auto words = words_of(s);
    // The loop stops one short of the end so that posting can be checked on both sides of the last
    // find. Writing i + 1 < size also keeps an empty list from wrapping round.
    for (std::size_t i = 0; i + 1 < words.size(); ++i) ASSERT_TRUE(find_word(h, words[i]));
    EXPECT_FALSE(state(h)["scorePosted"]);
    ASSERT_TRUE(find_word(h, words.back()));
    EXPECT_TRUE(state(h)["scorePosted"]);
    EXPECT_TRUE(h.utils().getValue("noWordList").has_value());
    // A last word scores nothing, so a puzzle of a single word would end at zero. That is why only
    // a negative score is ruled out.
    EXPECT_GE(state(h)["score"].get<int>(), 0);
}

TEST(GameScene, SoundsFollowTheSavedSwitchAndStarsMaskTheLabels) {
    AppHarness h;
    // The switch is saved before the game is entered, and the sounds of the find below must follow
    // it.
    h.utils().setValue("sound", 0, true);
    start_in_game(h, {"it", GameType::kClassic, 3, std::nullopt});
    const auto s = state(h);
    for (const auto& b : s["wordButtons"]) {
        const std::string label = b["label"];
        // Three stars hide at least one letter and at most three. Counting bytes works here
        // because an asterisk is a single byte that cannot be part of a longer UTF-8 character.
        EXPECT_GE(std::count(label.begin(), label.end(), '*'), 1) << label;
        EXPECT_LE(std::count(label.begin(), label.end(), '*'), 3) << label;
    }
    ASSERT_TRUE(find_word(h, words_of(s)[0]));
    EXPECT_TRUE(sounds(h).empty());
}

TEST(GameScene, TheDailyChallengeWordsMakeThePuzzleAndTheNextLevelUsesTheLanguageList) {
    AppHarness h;
    const std::vector<std::string> pool = {"gato", "perro", "vaca", "oveja", "cabra", "burro"};
    start_in_game(h, {"es", std::nullopt, 1, pool});
    // Only membership is checked, since a puzzle need not place every word of the pool.
    for (const std::string& w : words_of(state(h))) {
        EXPECT_NE(std::find(pool.begin(), pool.end(), w), pool.end()) << w;
    }
    auto* game = h.engine().scenes().current();
    ASSERT_NE(game, nullptr);
    // The scene gets the action that asks for the next level directly, without the puzzle being
    // finished first.
    dynamic_cast<OverlayParent&>(*game).overlayAction("nextLevel", std::nullopt, {});
    // The pool has six words and repeats are dropped, so more than six words cannot have come from
    // it.
    EXPECT_GT(words_of(state(h)).size(), 6U) << "the language's own list again";
}

TEST(GameScene, ASmallPoolListsEachWordOnce) {
    AppHarness h;
    // A pool this small is drawn from again and again; a repeat is dropped, not listed again.
    start_in_game(h, {"es", std::nullopt, 0, std::vector<std::string>{"gato", "sol"}});
    auto words = words_of(state(h));
    // The order in which the words are drawn is not fixed, so both sides are compared sorted.
    std::sort(words.begin(), words.end());
    EXPECT_EQ(words, (std::vector<std::string>{"gato", "sol"}));
    ASSERT_TRUE(find_word(h, "gato"));
    ASSERT_TRUE(find_word(h, "sol"));
    h.run("wait 500");
    EXPECT_EQ(h.dump()["overlay"], "defaultv2") << "the puzzle ends, not stuck at 50 %";
}

TEST(GameScene, ANoListWordScoresOncePerPuzzle) {
    AppHarness h;
    start_in_game(h, {"es", GameType::kNoList, 0, std::nullopt});
    const auto words = words_of(state(h));
    ASSERT_GE(words.size(), 2U);
    ASSERT_TRUE(find_word(h, words[0]));
    const auto once = state(h);
    // The result is ignored on purpose: whether the repeated drag counts as a find does not
    // matter, only that score and count stay as they were.
    for (int i = 0; i < 5; ++i) find_word(h, words[0]);
    const auto again = state(h);
    EXPECT_EQ(again["score"], once["score"]);
    EXPECT_EQ(again["wordsOnBoard"], once["wordsOnBoard"]);
    // If repeats lowered the count, five of them could run it down and post the score with words
    // still unfound.
    EXPECT_FALSE(again["scorePosted"]);
}

TEST(GameScene, TheBackKeyOnTheLevelCompleteBoxGoesHome) {
    AppHarness h;
    // A pool of one word makes a puzzle that a single find completes.
    start_in_game(h, {"es", std::nullopt, 0, std::vector<std::string>{"gato"}});
    ASSERT_TRUE(find_word(h, "gato"));
    h.run("wait 500");
    ASSERT_EQ(h.dump()["overlay"], "defaultv2");
    const std::string puzzle = state(h)["rawPuzzle"];
    h.run("key back");
    h.run("wait 600");
    EXPECT_EQ(h.dump()["scene"], "menu");
    EXPECT_EQ(h.dump()["overlay"], nullptr) << "the box went with its scene";
    // The grid is read from the hidden game scene. A different one would mean that the back key
    // had also started the next level on its way to the menu.
    EXPECT_EQ(h.engine().scenes().scene("game")->dump_state()["rawPuzzle"], puzzle)
        << "no puzzle built in the hidden game";
}

TEST(GameScene, AnUnreadableOrEmptyWordListIsAnErrorBoxThatLeadsBackToTheMenu) {
    // The three lists are a missing file, an empty one and one with nothing but blank lines. Each
    // is left in both ways, which makes six runs.
    for (const std::optional<std::string>& list :
         {std::optional<std::string>(), std::optional<std::string>(""),
          std::optional<std::string>("\n  \n")}) {
        for (const bool by_back_key : {false, true}) {
            SCOPED_TRACE(std::string(list ? "\"" + *list + "\"" : "missing") +
                         (by_back_key ? ", back key" : ", button"));
            AppHarness h;
            // The replacement has to be in place before the game is entered, because the list is
            // read to build the puzzle. An empty optional makes the file missing.
            h.files().replaced["es_words.txt"] = list;
            start_in_game(h, {"es", GameType::kClassic, 0, std::nullopt});
            h.run("wait 500");
            // This is a different box from the one for a finished puzzle, so an empty board must
            // not pass as a completed level.
            ASSERT_EQ(h.dump()["overlay"], "levelEnd");
            EXPECT_EQ(h.overlay()["params"]["subHeader"],
                      h.utils().returnLocalString("wordListError"));
            EXPECT_EQ(state(h)["wordsOnBoard"], 0);
            h.run(by_back_key ? "key back" : "tap-id cancelMessage");
            h.run("wait 600");
            EXPECT_EQ(h.dump()["scene"], "menu");
            EXPECT_EQ(h.dump()["overlay"], nullptr);
        }
    }
}

}  // namespace
}  // namespace lumenta
