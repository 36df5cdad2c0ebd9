// The leaderboard end to end against the game's server library on loopback: a finished game
// posts its score, and the leaderboard scene shows the player's row in its place among other
// players' scores; later visits of the run show the list kept since.
#include <gtest/gtest.h>

#include "game/game_params.h"
#include "leaderboard/leaderboard_fixtures.h"
#include "support/game_moves.h"

namespace lumenta::testing {
namespace {

using nlohmann::json;

// The app on `endpoint`, in the game, signed in on both roads.
void start_in_game(AppHarness& h) {
    h.app().startup().set_first_scene("game", GameParams{"en", GameType::kClassic, 0, {}});
    h.start();
    ASSERT_TRUE(run_until(h, [&] {
        GameServices* services = h.utils().account().gameServices();
        return h.state()["account"]["signedIn"] == true && services != nullptr &&
               services->has_token();
    })) << h.log();
}

std::vector<std::string> names_of(const json& rows) {
    std::vector<std::string> names;
    for (const json& row : rows) names.push_back(row["name"]);
    return names;
}

TEST(LeaderboardServer, AFinishedGamePostsItsScoreAndTheSceneShowsThePlayersRowInItsPlace) {
    TempDir dir;
    LeaderboardServer server(dir.path());
    AppSetup setup;
    setup.settings = {"backendEndpoint=" + server.endpoint()};
    // A best from an earlier run above anything one puzzle scores: the new score is lower.
    setup.saved = {{"defaultLeaderboard", 99999}};
    AppHarness h(setup);
    start_in_game(h);

    for (const std::string& w : words_of(h.state())) ASSERT_TRUE(find_word(h, w)) << w;
    const int score = h.state()["score"].get<int>();
    ASSERT_GT(score, 20);
    EXPECT_EQ(h.utils().getValue("defaultLeaderboard"), SavedValue(99999))
        << "a lower score leaves the local best";
    // The post reaches the server although it was no new best.
    ASSERT_TRUE(run_until(h, [&] { return server.board("reader").size() == 1; }));
    EXPECT_EQ(server.board("reader")[0]["StatValue"], score);

    ASSERT_TRUE(server.seed("p-top", "Aurora", score + 400));
    ASSERT_TRUE(server.seed("p-second", "Basil", score + 10));
    ASSERT_TRUE(server.seed("p-below", "Cyra", score - 5));
    ASSERT_TRUE(server.seed("p-last", "Dorian", score / 2));

    h.run("wait 500");
    h.tap("home", 800);
    ASSERT_EQ(h.dump()["scene"], "menu");
    h.tap("cup", 400);
    ASSERT_EQ(h.dump()["scene"], "eventLeaderboard");
    ASSERT_TRUE(run_until(h, [&] { return h.state()["rows"].size() == 5; })) << h.state();
    const json state = h.state();
    EXPECT_EQ(state["shown"], "defaultLeaderboard");
    EXPECT_FALSE(state["pending"]);
    const std::string me = h.state()["account"]["displayName"];
    EXPECT_EQ(names_of(state["rows"]),
              (std::vector<std::string>{"Aurora", "Basil", me, "Cyra", "Dorian"}));
    const json& own = state["rows"][2];
    EXPECT_EQ(own,
              (json{{"rank", "3"}, {"name", me}, {"score", std::to_string(score)}, {"own", true}}));
    for (std::size_t i : {0U, 1U, 3U, 4U}) EXPECT_FALSE(state["rows"][i]["own"]) << i;
    EXPECT_EQ(state["rows"][0]["rank"], "1");
    EXPECT_EQ(state["rows"][0]["score"], std::to_string(score + 400));

    // A second visit of the run shows the kept list, although the board has changed since.
    ASSERT_TRUE(server.seed("p-new", "Elsa", score + 1000));
    h.tap("home", 800);
    h.tap("cup", 10);
    EXPECT_EQ(h.state()["rows"].size(), 5U) << "drawn before the fade in";
    EXPECT_FALSE(h.state()["pending"]);
    h.run("wait 1000");
    EXPECT_EQ(names_of(h.state()["rows"])[0], "Aurora") << "no new request";
}

TEST(LeaderboardServer, TheNoListTabAsksForItsOwnBoardAndFilesItUnderItsName) {
    TempDir dir;
    LeaderboardServer server(dir.path());
    ASSERT_TRUE(server.seed("p-1", "Fenna", 70, "noWordList"));
    ASSERT_TRUE(server.seed("p-2", "Gideon", 900, "defaultLeaderboard"));
    AppSetup setup;
    setup.settings = {"backendEndpoint=" + server.endpoint()};
    AppHarness h(setup);
    h.start();
    ASSERT_TRUE(run_until(h, [&] { return h.dump()["scene"] == "menu"; }));
    h.run("wait 500");
    h.tap("cup", 400);
    ASSERT_TRUE(run_until(h, [&] { return !h.state()["rows"].empty(); }));
    EXPECT_EQ(names_of(h.state()["rows"]), std::vector<std::string>{"Gideon"});

    h.tap("tab_noWordList", 10);
    ASSERT_TRUE(run_until(h, [&] { return h.state()["shown"] == "noWordList"; }));
    EXPECT_EQ(names_of(h.state()["rows"]), std::vector<std::string>{"Fenna"});
    // Each list is kept under the name it was asked for.
    const auto* classic = h.utils().leaderboards().find("defaultLeaderboard");
    const auto* no_list = h.utils().leaderboards().find("noWordList");
    ASSERT_NE(classic, nullptr);
    ASSERT_NE(no_list, nullptr);
    EXPECT_EQ(classic->at(0).DisplayName, "Gideon");
    EXPECT_EQ(no_list->at(0).DisplayName, "Fenna");
    EXPECT_EQ(h.dump()["state"]["leaderboard"], "noWordList");
}

}  // namespace
}  // namespace lumenta::testing
