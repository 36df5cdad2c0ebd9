// A puzzle left unfinished through the headless app: quitting and starting again, the daily
// challenge's own slot, finishing a resumed puzzle, and slots that cannot be read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/game_params.h"
#include "support/app_harness.h"
#include "support/game_moves.h"

namespace lumenta {
namespace {

using testing::AppHarness;
using testing::find_word;
using testing::start_in_game;
using testing::state;
using testing::TempDir;
using testing::words_of;

// A file that is missing or cannot be opened reads as an empty text, which then fails the
// comparison in the test. Binary mode keeps the bytes as they are on disk.
std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void write_file(const std::filesystem::path& path, const std::string& text) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before an app is started on the folder. An existing file is replaced.
    std::ofstream(path, std::ios::binary) << text;
}

// What a player sees of a puzzle: the grid, the lines, the list and the score.
nlohmann::json seen(const nlohmann::json& s) {
    nlohmann::json buttons = nlohmann::json::array();
    // Each button becomes a pair of its label and its found flag. The label is part of it so that
    // a resumed puzzle must show the same letters hidden as before.
    for (const auto& b : s["wordButtons"]) buttons.push_back({b["label"], b["found"]});
    return {{"rawPuzzle", s["rawPuzzle"]},
            {"lines", s["board"]["lines"]},
            {"buttons", buttons},
            {"score", s["score"]},
            {"wordsOnBoard", s["wordsOnBoard"]},
            {"progress", s["board"]["wordsLeftPercentage"]}};
}

TEST(GameResume, AGameQuitAfterThreeFindsComesBackAsItWasAndFinishesAsUsual) {
    TempDir docs;
    const GameParams params{"en", GameType::kClassic, 1, std::nullopt};
    // The dump and the words are kept outside the block because the first app is destroyed at its
    // end, and the second one is compared with them.
    nlohmann::json before;
    std::vector<std::string> words;
    {
        // Both apps are given the same documents folder. It is the only thing they share, so
        // whatever comes back has gone through the saved slot.
        AppHarness h(720, 1280, docs.path().string());
        start_in_game(h, params);
        EXPECT_FALSE(state(h)["resumed"]);
        words = words_of(state(h));
        // Three words are found before quitting, so a fourth is needed to leave the puzzle
        // unfinished; a finished one is not resumed.
        ASSERT_GE(words.size(), 4U);
        for (std::size_t i = 0; i < 3; ++i) ASSERT_TRUE(find_word(h, words[i])) << words[i];
        before = seen(state(h));
    }  // the app quits here
    // An ordinary game's slot is named after its language and game type.
    EXPECT_TRUE(std::filesystem::exists(docs.path() / "progress-en-classic.json"));

    AppHarness h(720, 1280, docs.path().string());
    start_in_game(h, params);
    const auto after = state(h);
    EXPECT_TRUE(after["resumed"]);
    EXPECT_EQ(seen(after), before);
    EXPECT_EQ(after["board"]["lines"].size(), 3U);

    // The rest of the words finish it like any puzzle: the box, the score posted.
    for (std::size_t i = 3; i < words.size(); ++i) ASSERT_TRUE(find_word(h, words[i])) << words[i];
    EXPECT_EQ(h.dump()["overlay"], "defaultv2");
    EXPECT_TRUE(state(h)["scorePosted"]);
    const int score = state(h)["score"].get<int>();
    EXPECT_GT(score, before["score"].get<int>());
    // The posted value is the whole score, with the points won before the app was quit.
    EXPECT_EQ(h.utils().getValue("defaultLeaderboard"), SavedValue(score));
    // Finishing leaves the slot's file in place but empties it to a bare object, so the check is
    // on its content and not on whether it exists.
    EXPECT_EQ(read_file(docs.path() / "progress-en-classic.json"), "{}") << "not offered again";
}

TEST(GameResume, AFinishedPuzzleIsNotOfferedAgainWhetherLeftByHomeOrBack) {
    // The box can be left by its home button or by the back key. Both must end in the menu with no
    // puzzle kept.
    for (const char* leave : {"tap-id home", "key back"}) {
        SCOPED_TRACE(leave);
        AppHarness h;
        start_in_game(h, {"es", std::nullopt, 0, std::vector<std::string>{"gato", "sol"}});
        const std::string puzzle = state(h)["rawPuzzle"];
        ASSERT_TRUE(find_word(h, "gato"));
        ASSERT_TRUE(find_word(h, "sol"));
        h.run("wait 500");
        h.run(leave);
        h.run("wait 800");
        ASSERT_EQ(h.dump()["scene"], "menu");
        // The same language and the same words are asked for again, so a slot that still held the
        // finished puzzle would match and be resumed.
        h.utils().changeScene(
            "game", GameParams{"es", std::nullopt, 0, std::vector<std::string>{"gato", "sol"}});
        h.run("wait 400");
        EXPECT_FALSE(state(h)["resumed"]);
        EXPECT_EQ(state(h)["board"]["lines"].size(), 0U) << "a fresh puzzle";
    }
}

TEST(GameResume, TheDailyChallengeHasASlotOfItsOwnAndAnotherDaysWordsStartAnew) {
    TempDir docs;
    const std::vector<std::string> today = {"gato", "perro", "vaca", "oveja", "cabra", "burro"};
    std::string daily_puzzle;
    {
        AppHarness h(720, 1280, docs.path().string());
        start_in_game(h, {"es", std::nullopt, 0, today});
        daily_puzzle = state(h)["rawPuzzle"];
        // One find is enough for the puzzle to be kept in its slot.
        ASSERT_TRUE(find_word(h, words_of(state(h))[0]));
        // An ordinary game in between keeps the daily slot as it was.
        h.run("tap-id back");
        h.run("wait 400");
        // No word pool is passed this time, which makes it an ordinary game with a slot separate
        // from the daily one, although the language is the same.
        h.utils().changeScene("game", GameParams{"es", GameType::kClassic, 0, std::nullopt});
        h.run("wait 400");
        EXPECT_FALSE(state(h)["resumed"]);
        ASSERT_TRUE(find_word(h, words_of(state(h))[0]));
    }
    EXPECT_TRUE(std::filesystem::exists(docs.path() / "progress-daily.json"));
    EXPECT_TRUE(std::filesystem::exists(docs.path() / "progress-es-classic.json"));
    {
        AppHarness h(720, 1280, docs.path().string());
        start_in_game(h, {"es", std::nullopt, 0, today});
        EXPECT_TRUE(state(h)["resumed"]);
        // The same six words bring back the very same grid, even though a classic game was played
        // and saved in between.
        EXPECT_EQ(state(h)["rawPuzzle"], daily_puzzle);
    }
    AppHarness h(720, 1280, docs.path().string());
    // The daily slot is still there, but it was made from other words. It is resumed only for the
    // pool it was saved with.
    start_in_game(h, {"es", std::nullopt, 0, std::vector<std::string>{"sol", "luna", "mar"}});
    EXPECT_FALSE(state(h)["resumed"]) << "another day's challenge";
}

TEST(GameResume, ASlotThatCannotBeReadIsSetAsideAndANewPuzzleStarts) {
    const std::string old_version =
        R"({"version":0,"language":"en","gameType":"classic","starNumber":0,"pool":null,)"
        R"("record":{"rawPuzzle":"AB\n","rawList":"AB"},"marks":[],"score":5,"wordsOnBoard":1})";
    // Five thousand opening brackets and nothing else: the reader has to give up on the depth
    // without bringing the app down.
    std::string deep(5000, '[');
    // The grid is one row of two letters, while the mark runs from column 1 to column 9.
    const std::string cell_off_grid =
        R"({"version":1,"language":"en","gameType":"classic","starNumber":0,"pool":null,)"
        R"("record":{"rawPuzzle":"AB\n","rawList":"AB"},)"
        R"("marks":[{"word":"AB","from":[1,1],"to":[1,9],"color":[0,0,0,1]}],"labels":[],)"
        R"("score":5,"wordsOnBoard":0})";
    // This slot has the right version and all its cells lie on the grid. Only a look at the
    // letters shows the fault: columns 1 to 3 spell ABC, but the mark says BC, which would be
    // columns 2 to 3.
    const std::string wrong_word =
        R"({"version":1,"language":"en","gameType":"classic","starNumber":0,"pool":null,)"
        R"("record":{"rawPuzzle":"ABC\n","rawList":"ABC\nBC"},)"
        R"("marks":[{"word":"BC","from":[1,1],"to":[1,3],"color":[0,0,0,1]}],"labels":[],)"
        R"("score":5,"wordsOnBoard":1})";
    struct Case {
        const char* name;
        std::string text;
        // Whether the file is renamed with a broken suffix. That holds for the texts that fail as
        // a file; the one with a wrong mark is merely not resumed.
        bool kept_aside;
    };
    // The huge file is 3 x 2^20 = 3,145,728 spaces.
    for (const Case& c :
         {Case{"not JSON", "{\"version\":1,", true}, Case{"an older version", old_version, true},
          Case{"nested too deep", deep, true},
          Case{"a huge file", std::string(3U << 20U, ' '), true},
          Case{"a cell off the grid", cell_off_grid, true},
          Case{"invalid UTF-8", "{\"language\":\"\xff\xfe\"}", true},
          Case{"marks that do not spell their words", wrong_word, false}}) {
        SCOPED_TRACE(c.name);
        TempDir docs;
        // The slot must be on disk before the app is built, as it would be after an earlier run.
        write_file(docs.path() / "progress-en-classic.json", c.text);
        AppHarness h(720, 1280, docs.path().string());
        start_in_game(h, {"en", GameType::kClassic, 0, std::nullopt});
        EXPECT_EQ(h.dump()["scene"], "game");
        EXPECT_FALSE(state(h)["resumed"]);
        EXPECT_GE(words_of(state(h)).size(), 3U) << "a new puzzle of the language's list";
        EXPECT_EQ(std::filesystem::exists(docs.path() / "progress-en-classic.json.broken-1"),
                  c.kept_aside);
        // The first find keeps the new puzzle in the slot.
        ASSERT_TRUE(find_word(h, words_of(state(h))[0]));
        std::string text = read_file(docs.path() / "progress-en-classic.json");
        // The slot again holds the current version, so a bad file does not stop later saves. The
        // search text has no space after the colon because the slot is written as compact JSON.
        EXPECT_NE(text.find("\"version\":1"), std::string::npos);
    }
}

}  // namespace
}  // namespace lumenta
