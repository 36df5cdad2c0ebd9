// Looking words up against the real server library on loopback, with the definitions that
// ship with it: a Spanish word with "ñ", Italian and Catalan games, translation mode and a
// word whose label is masked.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "online_game.h"

namespace lumenta {
namespace {

using nlohmann::json;
using testing::OnlineGame;

const std::string kOnlineWord =
    "ara\xC3\xB1"
    "a";

// Touches the button of `word` and waits for its box; false when none came.
bool look_up(OnlineGame& g, const std::string& word) {
    g.h().tap(word, 0);
    return g.run_until([&] { return g.h().dump()["overlay"] == "levelEnd"; });
}

TEST(OnlineLookup, ASpanishWordWithAnEnyeIsSentEscapedAndItsDefinitionShown) {
    OnlineGame g(0);
    ASSERT_TRUE(g.sign_in()) << g.h().log();
    g.play(
        {"es", GameType::kClassic, 0, std::vector<std::string>{kOnlineWord, "abeja", "camello"}});
    g.h().tap(kOnlineWord, 0);
    // The loopback server may answer within the tap's own step; while the answer is out, the
    // look-up shows its spinner and names the escaped word it asked for.
    const json pending = g.h().state()["lookup"];
    if (g.h().dump()["overlay"] != "levelEnd") {
        EXPECT_EQ(pending["pending"], true) << g.h().dump();
        EXPECT_EQ(pending["spinner"], true);
        EXPECT_EQ(pending["asked"], "ara%C3%B1a");
    }
    ASSERT_TRUE(g.run_until([&] { return g.h().dump()["overlay"] == "levelEnd"; }));
    const json box = g.h().overlay()["params"];
    EXPECT_EQ(box["header"], g.h().utils().returnLocalString("definition"));
    EXPECT_EQ(box["subHeader"], OnlineGame::definition("es", kOnlineWord));
    EXPECT_EQ(box["icon"], "info");
    EXPECT_EQ(box["boxHeight"], 150);
    EXPECT_EQ(g.h().state()["lookup"]["pending"], false);
    EXPECT_EQ(g.h().state()["lookup"]["spinner"], false);
}

TEST(OnlineLookup, ItalianAndCatalanAskInEnglishAndTheSwitchShowsTheTranslation) {
    struct Case {
        const char* language;
        int english_definitions;
        int stars;
        std::string word;
        // The English word asked for; the game's own word when empty.
        std::string english;
        bool translation_mode;
    };
    const std::vector<Case> cases = {
        {"it", 0, 0, "abbraccio", "hug", false},
        {"ca", 0, 0, "abella", "bee", false},
        {"ca", 1, 0, "abella", "bee", true},
        {"es", 1, 0, kOnlineWord, "spider", true},
        // A masked label is looked up unmasked, and the unmasked word heads the box.
        {"es", 1, 4, "murci\xC3\xA9lago", "bat", true},
        {"en", 1, 0, "bee", "", false},
    };
    OnlineGame g(0);
    ASSERT_TRUE(g.sign_in()) << g.h().log();
    Globals& utils = g.h().utils();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.word + " switch " +
                     std::to_string(c.english_definitions));
        utils.setValue("englishDefinitions", c.english_definitions, true);
        g.play({c.language, GameType::kClassic, c.stars, std::vector<std::string>{c.word}});
        const json button = g.h().state()["wordButtons"].at(0);
        ASSERT_EQ(button["id"], c.word);
        if (c.stars > 0) {
            EXPECT_NE(button["label"].get<std::string>().find('*'), std::string::npos);
        }
        ASSERT_TRUE(look_up(g, c.word));
        const json box = g.h().overlay()["params"];
        const std::string english = c.english.empty() ? c.word : c.english;
        const std::string definition = OnlineGame::definition("en", english);
        if (c.translation_mode) {
            EXPECT_EQ(box["header"], c.word);
            EXPECT_EQ(box["icon"], "translate");
            EXPECT_EQ(box["subHeader"],
                      "\n" + utils.returnLocalString("translation") + ": \n" + english + "\n\r" +
                          utils.returnLocalString("definition") + ": \n" + definition);
        } else {
            EXPECT_EQ(box["header"], utils.returnLocalString("definition"));
            EXPECT_EQ(box["icon"], "info");
            EXPECT_EQ(box["subHeader"], definition);
        }
        g.h().tap("cancelMessage");
        utils.changeScene("menu");
        g.h().run("wait 400");
    }
}

}  // namespace
}  // namespace lumenta
