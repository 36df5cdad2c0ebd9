// Looking a word up, over a fake HTTP client that answers when the test says: the pending
// state and its spinner, the time-out, answers that come too late, the Catalan box, no
// connection, and leaving the screen with a look-up pending.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/game_params.h"
#include "support/app_harness.h"

namespace lumenta {
namespace {

using nlohmann::json;
using testing::AppHarness;
using testing::AppSetup;

constexpr const char* kCloud = "/Client/ExecuteCloudScript";
const std::string kArana =
    "ara\xC3\xB1"
    "a";
const std::string kBano = "ba\xC3\xB1o";

AppSetup fake_backend() {
    AppSetup s;
    s.settings = {"backendEndpoint=https://backend.invalid"};
    s.fake_http = true;
    return s;
}

// A Spanish game of three words, the backend reached through the fake.
void start_game(AppHarness& h) {
    h.app().startup().set_first_scene(
        "game",
        GameParams{"es", GameType::kClassic, 0, std::vector<std::string>{kArana, kBano, "abeja"}});
    h.start();
    h.run("wait 100");
}

std::vector<RequestId> cloud_calls(AppHarness& h) {
    std::vector<RequestId> out;
    for (const RequestId id : h.http()->pending()) {
        if (h.http()->request(id)->url.ends_with(kCloud)) out.push_back(id);
    }
    return out;
}

json asked_word(AppHarness& h, RequestId id) {
    return json::parse(h.http()->request(id)->body)["FunctionParameter"]["value1"];
}

void answer(AppHarness& h, RequestId id, const std::string& definition) {
    h.http()->answer_json(
        id, 200,
        {{"code", 200},
         {"data", {{"FunctionName", "retrieveDef"}, {"FunctionResult", definition}}}});
    h.run("wait 50");
}

json lookup(AppHarness& h) {
    return h.state()["lookup"];
}

void close_box(AppHarness& h) {
    h.tap("cancelMessage");
}

TEST(WordLookup, ASecondTouchWhilePendingDoesNothingAndTheTimeOutEndsTheLookUp) {
    AppHarness h(fake_backend());
    start_game(h);
    h.tap(kArana, 0);
    json l = lookup(h);
    EXPECT_EQ(l["pending"], true);
    EXPECT_EQ(l["spinner"], true);
    EXPECT_EQ(l["currentWord"], kArana);
    ASSERT_EQ(cloud_calls(h).size(), 1U);
    EXPECT_EQ(asked_word(h, cloud_calls(h)[0]), (json{{"ln", "es"}, {"word", "ara%C3%B1a"}}));

    // Another word, then the same one: no new request, the same word pending.
    h.tap(kBano, 0);
    h.tap(kArana, 0);
    EXPECT_EQ(cloud_calls(h).size(), 1U);
    EXPECT_EQ(lookup(h)["currentWord"], kArana);
    // The board and the rest of the screen stay usable meanwhile.
    EXPECT_EQ(h.dump()["overlay"], nullptr);

    h.run("wait 2900");
    EXPECT_EQ(lookup(h)["pending"], true) << "not before 3000 ms";
    h.run("wait 150");
    l = lookup(h);
    EXPECT_EQ(l["pending"], false);
    EXPECT_EQ(l["spinner"], false);
    ASSERT_EQ(h.dump()["overlay"], "levelEnd");
    const json box = h.overlay()["params"];
    EXPECT_EQ(box["header"], "");
    EXPECT_EQ(box["subHeader"], h.utils().returnLocalString("noDefinition"));
    EXPECT_EQ(box["icon"], "info");
    EXPECT_EQ(box["boxHeight"], 150);
    EXPECT_EQ(box["showActionButton"], false);

    // The answer that comes after the time-out changes nothing.
    close_box(h);
    answer(h, cloud_calls(h)[0], "Animal con ocho patas.");
    EXPECT_EQ(h.dump()["overlay"], nullptr);
    EXPECT_EQ(lookup(h)["pending"], false);
}

TEST(WordLookup, EachLookUpHasItsOwnTimerAndTakesOnlyTheAnswerToItsOwnWord) {
    AppHarness h(fake_backend());
    start_game(h);
    // The first look-up times out; its answer is still on its way.
    h.tap(kArana, 0);
    const RequestId late = cloud_calls(h).at(0);
    h.run("wait 3100");
    ASSERT_EQ(h.overlay()["params"]["subHeader"], h.utils().returnLocalString("noDefinition"));
    close_box(h);

    // The second one is pending when the first answer comes: it is not taken for its own.
    h.tap(kBano, 0);
    ASSERT_EQ(cloud_calls(h).size(), 2U);
    const RequestId own = cloud_calls(h).at(1);
    answer(h, late, "Animal con ocho patas.");
    EXPECT_EQ(lookup(h)["pending"], true);
    EXPECT_EQ(h.dump()["overlay"], nullptr);
    answer(h, own, "Cuarto con ducha.");
    EXPECT_EQ(h.overlay()["params"]["subHeader"], "Cuarto con ducha.");
    EXPECT_EQ(h.overlay()["params"]["header"], h.utils().returnLocalString("definition"));
    close_box(h);

    // A look-up answered early leaves its timer behind; it does not end the next one.
    h.tap("abeja", 0);
    answer(h, cloud_calls(h).back(), "Insecto que hace miel.");
    close_box(h);
    h.run("wait 2000");  // the first timer fires 3000 ms after the touch, during the next
    h.tap(kArana, 0);
    h.run("wait 1000");
    EXPECT_EQ(lookup(h)["pending"], true);
    EXPECT_EQ(h.dump()["overlay"], nullptr);
    h.run("wait 2100");
    EXPECT_EQ(lookup(h)["pending"], false) << "its own timer";
}

TEST(WordLookup, ACatalanRequestIsAnsweredAtOnceWithTheFixedBox) {
    AppHarness h(fake_backend());
    start_game(h);
    h.tap(kArana, 0);
    const std::size_t sent = h.http()->requests().size();
    // Only a Catalan request answers this way; the game itself never asks in Catalan.
    h.utils().getDefinition(kArana, "ca");
    EXPECT_EQ(h.http()->requests().size(), sent) << "nothing sent";
    h.run("wait 10");
    EXPECT_EQ(lookup(h)["pending"], false);
    EXPECT_EQ(lookup(h)["spinner"], false);
    const json box = h.overlay()["params"];
    EXPECT_EQ(box["header"], h.utils().returnLocalString("definition"));
    EXPECT_EQ(box["subHeader"],
              "Actualment no disposem d\xE2\x80\x99un servei que ofereixi definicions en "
              "catal\xC3\xA0. Si en coneixeu, feu-nos-ho saber.");
    EXPECT_EQ(box["boxHeight"], 150);
    EXPECT_EQ(box["showActionButton"], false);
}

TEST(WordLookup, OfflineTheWordsAndTheRevealControlsShowTheNoConnectionBox) {
    AppHarness h(fake_backend());
    start_game(h);
    h.device().reachable = false;
    for (const std::string& id : {kArana, std::string("solveWord")}) {
        SCOPED_TRACE(id);
        const std::size_t sent = h.http()->requests().size();
        h.tap(id);
        ASSERT_EQ(h.dump()["overlay"], "levelEnd");
        const json box = h.overlay()["params"];
        EXPECT_EQ(box["header"], h.utils().returnLocalString("info"));
        EXPECT_EQ(box["subHeader"], h.utils().returnLocalString("noConnection"));
        EXPECT_EQ(box["boxHeight"], 200);
        EXPECT_EQ(box["showActionButton"], false);
        EXPECT_EQ(lookup(h)["pending"], false);
        EXPECT_EQ(h.http()->requests().size(), sent);
        close_box(h);
    }
}

TEST(WordLookup, AnAnswerWhileAnotherBoxIsUpEndsTheLookUpWithoutReplacingTheBox) {
    AppHarness h(fake_backend());
    start_game(h);
    h.tap(kArana, 0);
    // No reveal and no video: a box the player has to close.
    h.tap("solveWord");
    ASSERT_EQ(h.overlay()["params"]["subHeader"], h.utils().returnLocalString("norevealReward"));
    answer(h, cloud_calls(h).at(0), "Animal con ocho patas.");
    EXPECT_EQ(h.overlay()["params"]["subHeader"], h.utils().returnLocalString("norevealReward"));
    EXPECT_EQ(lookup(h)["pending"], false);
    EXPECT_EQ(lookup(h)["spinner"], false);
}

TEST(WordLookup, LeavingTheScreenEndsAPendingLookUpWithoutABox) {
    AppHarness h(fake_backend());
    start_game(h);
    h.tap(kArana, 0);
    h.tap("back", 400);
    ASSERT_EQ(h.dump()["scene"], "menu");
    answer(h, cloud_calls(h).at(0), "Animal con ocho patas.");
    h.run("wait 3000");
    EXPECT_EQ(h.dump()["overlay"], nullptr) << "nothing over the menu";
    h.utils().changeScene("game", GameParams{"es", GameType::kClassic, 0, std::nullopt});
    h.run("wait 400");
    EXPECT_EQ(lookup(h)["pending"], false);
    EXPECT_EQ(lookup(h)["spinner"], false);
}

}  // namespace
}  // namespace lumenta
