// A newcomer's first visit, from the start of the app: splash, menu, a puzzle played to its
// end, the next level, home, and a colour set chosen in the settings.
#include <gtest/gtest.h>

#include "support/app_harness.h"
#include "support/game_moves.h"

namespace lumenta {
namespace {

using testing::AppHarness;
using testing::find_word;
using testing::words_of;

TEST(NewcomerPath, FromTheSplashToAColorSetOfTheirOwn) {
    AppHarness h;
    h.start();
    h.run("wait 100");
    EXPECT_EQ(h.dump()["scene"], "splash");
    h.run("wait 2400");
    auto menu = h.dump();
    ASSERT_EQ(menu["scene"], "menu");
    EXPECT_EQ(menu["state"]["buttons"][0]["color"], "#0db0fe") << "the first colour set";

    // Play: an English game with a list.
    const auto play = menu["state"]["buttons"][0];
    ASSERT_EQ(play["label"], "Play");
    h.run("tap " + std::to_string(play["x"].get<double>() + 100) + " " +
          std::to_string(play["y"].get<double>() + 17));
    h.run("wait 500");
    auto game = h.dump();
    ASSERT_EQ(game["scene"], "game");
    EXPECT_EQ(game["state"]["language"], "en");
    EXPECT_EQ(game["state"]["gameType"], "classic");

    for (const std::string& word : words_of(game["state"])) ASSERT_TRUE(find_word(h, word)) << word;
    h.run("wait 500");
    ASSERT_EQ(h.dump()["overlay"], "defaultv2") << "the level-complete box";
    const std::string finished = h.dump()["state"]["rawPuzzle"];
    h.run("tap-id play");
    h.run("wait 500");
    game = h.dump();
    EXPECT_EQ(game["overlay"], nullptr);
    EXPECT_NE(game["state"]["rawPuzzle"], finished) << "the next level";
    EXPECT_EQ(h.utils().getUserLevel("en"), 2);

    // Home, then the settings: Appearance, Colours, Terracotta.
    h.run("tap-id back");
    h.run("wait 500");
    ASSERT_EQ(h.dump()["scene"], "menu");
    const int builds = h.dump()["state"]["builds"];
    for (const char* id : {"setting2", "look", "color"}) {
        h.run(std::string("tap-id ") + id);
        h.run("wait 600");
    }
    ASSERT_EQ(h.dump()["overlay"], "themes");
    h.run("tap-id original");
    h.run("tap-id cancelMessage");
    h.run("wait 600");
    menu = h.dump();
    EXPECT_EQ(menu["overlay"], nullptr);
    EXPECT_EQ(menu["state"]["builds"], builds + 1);
    EXPECT_EQ(menu["state"]["buttons"][0]["color"], "#d46c42") << "rebuilt in Terracotta";
    EXPECT_EQ(h.utils().getValue("color"), SavedValue("original"));
    EXPECT_TRUE(h.errors().empty()) << h.errors();
}

}  // namespace
}  // namespace lumenta
