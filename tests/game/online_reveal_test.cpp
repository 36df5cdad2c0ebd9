// Revealing a word against the real server library on loopback: a use spent on the server,
// the grey line on a word still to find, the box without reveals, and a rewarded video (a
// test double stands for the ads layer) from its offer to its reward.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "base/utf8.h"
#include "online_game.h"
#include "overlays/house_card/house_card.h"
#include "services/event_dispatcher.h"
#include "support/game_moves.h"

namespace lumenta {
namespace {

using nlohmann::json;
using testing::FakeVideoNetwork;
using testing::OnlineGame;

const GameParams kEnglishGame{"en", GameType::kClassic, 0, std::nullopt};

// The letters a board line runs over, first to last.
std::string word_under(const json& state, const json& line) {
    const std::string text = state["rawPuzzle"];
    std::vector<std::string> rows;
    for (std::size_t at = 0, nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1)
        rows.push_back(text.substr(at, nl - at));
    int r = line["from"]["row"], c = line["from"]["col"];
    const int r2 = line["to"]["row"], c2 = line["to"]["col"];
    const int dr = (r2 > r) - (r2 < r), dc = (c2 > c) - (c2 < c);
    std::string word;
    for (;; r += dr, c += dc) {
        word += utf8::chars(rows.at(static_cast<std::size_t>(r - 1)))
                    .at(static_cast<std::size_t>(c - 1));
        if (r == r2 && c == c2) break;
    }
    return word;
}

TEST(OnlineReveal, ARevealSpendsAUseOnTheServerAndTheWordStillCountsOnlyWhenDragged) {
    OnlineGame g(5);
    ASSERT_TRUE(g.sign_in()) << g.h().log();
    g.play(kEnglishGame);
    json s = g.h().state();
    EXPECT_EQ(s["revealCount"], "x 5") << "on entry";
    EXPECT_EQ(s["videoIcon"], false);
    const int words = s["wordsOnBoard"];

    g.h().tap("solveWord", 0);
    // The loopback server may confirm within the tap's own step; until it has, no line shows.
    if (g.h().state()["revealCount"] == "x 5") {
        EXPECT_TRUE(g.h().state()["board"]["lines"].empty()) << "only once the server confirms";
    }
    ASSERT_TRUE(g.run_until([&] { return g.h().state()["revealCount"] == "4"; }));
    s = g.h().state();
    EXPECT_EQ(s["account"]["reveals"], 4) << "the count the server answered with";
    ASSERT_EQ(s["board"]["lines"].size(), 1U);
    const json line = s["board"]["lines"][0];
    EXPECT_EQ(line["color"], "#999999");
    // Not found: the list, the count and the score are as they were.
    EXPECT_EQ(s["wordsOnBoard"], words);
    EXPECT_EQ(s["score"], 0);
    for (const json& b : s["wordButtons"]) EXPECT_EQ(b["found"], false) << b["id"];
    // The line runs over a listed word, one way or the other.
    std::string revealed = word_under(s, line);
    const auto list = testing::words_of(s);
    if (std::find(list.begin(), list.end(), revealed) == list.end()) {
        revealed = utf8::reverse(revealed);
    }
    ASSERT_NE(std::find(list.begin(), list.end(), revealed), list.end())
        << revealed << " is not a listed word";

    // Dragged, it counts.
    ASSERT_TRUE(testing::find_word(g.h(), revealed));
    s = g.h().state();
    EXPECT_EQ(s["wordsOnBoard"], words - 1);
    EXPECT_GT(s["score"].get<int>(), 0);
    EXPECT_EQ(s["board"]["lines"].size(), 2U);
}

TEST(OnlineReveal, WithNoRevealAndNoVideoTheBoxSaysSo) {
    // The desktop's own video card is always ready; here no network has one.
    FakeVideoNetwork videos;
    OnlineGame g(0, &videos);
    ASSERT_TRUE(g.sign_in()) << g.h().log();
    g.play(kEnglishGame);
    EXPECT_EQ(g.h().state()["revealCount"], "x 0");
    EXPECT_EQ(g.h().state()["videoIcon"], false);
    g.h().tap("solveWord");
    ASSERT_EQ(g.h().dump()["overlay"], "levelEnd");
    const json box = g.h().overlay()["params"];
    EXPECT_EQ(box["header"], g.h().utils().returnLocalString("info"));
    EXPECT_EQ(box["subHeader"], g.h().utils().returnLocalString("norevealReward"));
    EXPECT_EQ(box["showActionButton"], false);
    EXPECT_EQ(box["boxHeight"], 200);
    g.h().tap("cancelMessage");
    EXPECT_TRUE(g.h().state()["board"]["lines"].empty());
    // A fresh inventory shows the bare number.
    g.h().utils().eventDispatcher().dispatch(AccountDetailEvent{});
    EXPECT_EQ(g.h().state()["revealCount"], "0");
}

TEST(OnlineReveal, WithAVideoReadyTheOfferTheVideoAndItsRewardReveal) {
    FakeVideoNetwork videos;
    videos.available = true;
    OnlineGame g(0, &videos);
    ASSERT_TRUE(g.sign_in()) << g.h().log();
    g.play(kEnglishGame);
    EXPECT_EQ(g.h().state()["videoIcon"], true) << "decided on entry";
    EXPECT_EQ(g.h().state()["revealCount"], nullptr);

    g.h().tap("solveWord");
    ASSERT_EQ(g.h().dump()["overlay"], "levelEnd");
    const json box = g.h().overlay()["params"];
    EXPECT_EQ(box["header"], g.h().utils().returnLocalString("rewarded2"));
    EXPECT_EQ(box["subHeader"], g.h().utils().returnLocalString("noreveal"));
    EXPECT_EQ(box["actionId"], "showRewarded_reveal");
    EXPECT_EQ(box["showActionText"], g.h().utils().returnLocalString("yes"));
    EXPECT_EQ(box["cancelText"], g.h().utils().returnLocalString("no"));
    EXPECT_EQ(box["boxHeight"], 200);

    g.h().tap("showRewarded_reveal");
    EXPECT_EQ(videos.record.shows, std::vector<std::string>{"rewardedVideo"});
    EXPECT_TRUE(g.h().state()["board"]["lines"].empty()) << "not before the reward";
    // The network's reward reaches the game as the hub's "ads" event with the kept type.
    videos.reward();
    const json s = g.h().state();
    ASSERT_EQ(s["board"]["lines"].size(), 1U);
    EXPECT_EQ(s["board"]["lines"][0]["color"], "#999999");
    EXPECT_EQ(s["wordsOnBoard"], s["wordButtons"].size());
    EXPECT_EQ(s["account"]["reveals"], 0) << "nothing spent";
}

TEST(OnlineReveal, TheDesktopsOwnVideoCardWatchedToItsEndRevealsAWord) {
    OnlineGame g(0);
    ASSERT_TRUE(g.sign_in()) << g.h().log();
    // The secondary services (and with them the ads) start with the sign-in.
    ASSERT_TRUE(g.h().utils().rewardedAdAvailable());
    g.play(kEnglishGame);
    EXPECT_EQ(g.h().state()["videoIcon"], true);

    g.h().tap("solveWord");
    ASSERT_EQ(g.h().overlay()["params"]["actionId"], "showRewarded_reveal");
    g.h().tap("showRewarded_reveal", 1000);
    ASSERT_EQ(g.h().dump()["overlay"], HouseCard::kName);
    EXPECT_TRUE(g.h().state()["board"]["lines"].empty()) << "not before the reward";

    g.h().run("wait 8000");
    EXPECT_TRUE(g.h().dump()["overlay"].is_null()) << "the card closed itself";
    const json s = g.h().state();
    ASSERT_EQ(s["board"]["lines"].size(), 1U);
    EXPECT_EQ(s["board"]["lines"][0]["color"], "#999999");
    EXPECT_EQ(s["wordsOnBoard"], s["wordButtons"].size()) << "a reveal finds nothing";
}

TEST(OnlineReveal, TheDesktopsOwnVideoCardClosedEarlyRevealsNothing) {
    OnlineGame g(0);
    ASSERT_TRUE(g.sign_in()) << g.h().log();
    g.play(kEnglishGame);
    g.h().tap("solveWord");
    g.h().tap("showRewarded_reveal", 1000);
    ASSERT_EQ(g.h().dump()["overlay"], HouseCard::kName);
    g.h().tap(HouseCard::kCloseId, 1000);
    g.h().run("wait 8000");
    EXPECT_TRUE(g.h().dump()["overlay"].is_null());
    EXPECT_TRUE(g.h().state()["board"]["lines"].empty());
}

}  // namespace
}  // namespace lumenta
