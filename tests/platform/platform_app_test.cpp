// The platform services through the whole app: the breadcrumbs the menu and the game leave and
// their order, the analytics events of the screens, and when the secondary services start.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "services/platform/fake_platform_services.h"
#include "support/app_harness.h"

namespace lumenta {
namespace {

using testing::AppHarness;
using testing::AppSetup;
using Crumbs = std::vector<std::string>;

// The fakes of an Android phone installed from Google Play ("google"): the only platform value
// besides "ios" whose events reach the analytics service.
struct GooglePhone {
    // The setup points at this object's own fakes, so the phone must outlive the AppHarness built
    // from it. The tests declare the phone first, which destroys it last. The null entry leaves
    // that one service without a fake, and a null `saved` stands for no saved state.
    AppSetup setup(nlohmann::json saved = nullptr) {
        AppSetup s;
        s.os = "android";
        s.installer = "com.android.vending";
        s.saved = std::move(saved);
        s.outside = {&attribution, &analytics, &review, nullptr, &social};
        return s;
    }
    FakeAttributionService attribution;
    FakeAnalyticsService analytics;
    FakeReviewPrompt review;
    FakeSocialNetwork social;
};

// The breadcrumbs left after the first `from`.
Crumbs since(const Crumbs& all, std::size_t from) {
    // `from` must not be larger than the list: with three breadcrumbs, since(all, 2) gives the
    // last one and since(all, 3) gives none.
    return {all.begin() + static_cast<std::ptrdiff_t>(from), all.end()};
}

TEST(PlatformApp, TheMenuAndTheGameLeaveTheirBreadcrumbsInOrder) {
    AppHarness h;
    h.start();
    // Long enough to reach the menu, yet short of the 3000 ms timer that starts the secondary
    // services.
    h.run("wait 2500");
    ASSERT_EQ(h.dump()["scene"], "menu");
    // A reference, not a copy: the breadcrumbs left by later taps show up in it.
    const Crumbs& crumbs = h.crash_reporter().breadcrumbs;
    EXPECT_EQ(crumbs, (Crumbs{"initGlobal", "sceneMenuIn"}));
    ASSERT_EQ(h.crash_reporter().starts.size(), 1U);
    EXPECT_EQ(h.crash_reporter().starts[0].userId, std::nullopt) << "a first start has no id";

    h.tap("privacy");
    EXPECT_EQ(since(crumbs, 2), Crumbs{"privacyIn"});
    h.tap("cancelMessage");

    h.tap("cup", 1000);
    // "privacyIn" was the third breadcrumb, so counting from 3 also shows that closing the message
    // left none.
    EXPECT_EQ(since(crumbs, 3), (Crumbs{"sceneMenuOut", "leaderboardIn"}))
        << "the leaderboard's breadcrumb follows its effect, the scene change";
    h.run("key back");
    h.run("wait 1000");
    ASSERT_EQ(h.dump()["scene"], "menu");

    // Counted here rather than written as a number, because what the way back from the leaderboard
    // leaves is not checked by this test.
    const std::size_t before_game = crumbs.size();
    // The same code names the button to tap and ends the game's breadcrumb, so the test holds
    // whatever language a first start picks.
    const std::string language = h.utils().returnGameLanguage();
    h.tap(language, 1000);
    ASSERT_EQ(h.dump()["scene"], "game");
    h.tap("back", 1000);
    ASSERT_EQ(h.dump()["scene"], "menu");
    EXPECT_EQ(since(crumbs, before_game),
              (Crumbs{"sceneMenuOut", "sceneGameIn_" + language, "sceneGameOut", "sceneMenuIn"}));

    const nlohmann::json services = h.state()["services"];
    EXPECT_EQ(services["crashReporter"], true);
    EXPECT_EQ(services["breadcrumbs"].back(), "sceneMenuIn");
    EXPECT_EQ(services["secondary"], true) << "the 3000 ms timer started them";
    EXPECT_EQ(services["rewardedVideo"], true) << "the desktop's house card is always ready";
}

TEST(PlatformApp, TheScreensEventsReachTheAnalyticsServiceUnderTheirNames) {
    GooglePhone phone;
    // The saved languages fix the play button to "en", which the taps and the expected event names
    // below rely on.
    AppHarness h(phone.setup({{"level_en", 9}, {"gameLanguage", "en"}, {"uiLanguage", "en"}}));
    h.start();
    // Past the 3000 ms timer, so the analytics service has started and its first event can be
    // checked apart from those of the screens.
    h.run("wait 3500");
    ASSERT_EQ(phone.attribution.starts.size(), 1U);
    EXPECT_EQ(phone.analytics.events, std::vector<std::string>{"vendor_com.android.vending"});

    // Cleared so that the list compared at the end begins with the first tap.
    phone.analytics.events.clear();
    h.tap("privacy");
    h.tap("cancelMessage");
    h.tap("en", 1000);  // the language badge on the play button: type "lastPlayed"
    // Called directly, so that the events of a changed level can be checked without solving a
    // puzzle.
    h.utils().putUserLevel("en");
    h.utils().putUserLevel("en");
    h.tap("back", 1000);
    h.tap("setting2");
    h.tap("sound");
    h.tap("sound");
    h.run("key back");
    h.run("wait 1000");
    h.tap("dailyChallenge");
    h.tap("dailyChallenge", 1000);  // the offer's "go"
    ASSERT_EQ(h.dump()["scene"], "game");
    EXPECT_EQ(phone.analytics.events,
              (std::vector<std::string>{"privacy_show", "game_lastPlayed", "levelComplete",
                                        "game_en", "game_en", "setting.sound_true",
                                        "setting.sound_true", "game", "game_dailyChalenge"}))
        << "a daily challenge enters the game without a type";
}

// Two things can start the secondary services, the answer to the sign-in and the 3000 ms timer.
// The sign-in comes first here, and the timer must then leave them alone.
TEST(PlatformApp, ASignInAfterOneSecondStartsTheSecondaryServicesOnce) {
    GooglePhone phone;
    AppSetup setup = phone.setup();
    // With the fake client, requests stay pending until the test answers them, so the test decides
    // when the sign-in completes.
    setup.fake_http = true;
    setup.settings = {"backendEndpoint=http://127.0.0.1:9"};
    AppHarness h(setup);
    h.start();
    h.run("wait 1000");
    EXPECT_EQ(h.state()["services"]["secondary"], false);
    // An assertion, because front() on an empty list below would be undefined.
    ASSERT_FALSE(h.http()->pending().empty());
    const nlohmann::json answer = {
        {"code", 200},
        {"status", "OK"},
        {"data",
         {{"EntityToken", {{"EntityToken", "tok"}, {"TokenExpiration", "2030-01-01T00:00:00Z"}}},
          {"OlvarId", "00A1"},
          {"NewlyCreated", true},
          {"InfoResultPayload", {{"UserInventory", nlohmann::json::array()}}}}}};
    // Answers the request that has waited longest; "OlvarId" in its data is the id expected at the
    // attribution service below.
    h.http()->answer_json(h.http()->pending().front(), 200, answer);
    h.run("wait 100");
    EXPECT_EQ(h.state()["services"]["secondary"], true);
    ASSERT_EQ(phone.attribution.starts.size(), 1U);
    EXPECT_EQ(phone.attribution.customer_ids, std::vector<std::string>{"00A1"});
    // Brings the total to about 4100 ms, past the timer, so a second start would be counted here.
    h.run("wait 3000");
    EXPECT_EQ(phone.attribution.starts.size(), 1U) << "the timer finds them started";
    EXPECT_EQ(phone.analytics.starts, 1);
}

TEST(PlatformApp, OnTheSimulatorOnlyTheCrashReporterStarts) {
    // The phone's fakes are handed over as in the other tests, so the zero counts below show that
    // the services were held back, not that they were absent.
    GooglePhone phone;
    AppSetup setup = phone.setup();
    setup.simulator = true;
    AppHarness h(setup);
    h.start();
    // Past the 3000 ms timer, which would have started the secondary services on a phone.
    h.run("wait 3500");
    const nlohmann::json services = h.state()["services"];
    EXPECT_EQ(services["crashReporter"], true);
    EXPECT_EQ(services["secondary"], false);
    EXPECT_EQ(services["ads"], nullptr);
    EXPECT_EQ(services["rewardedVideo"], false);
    EXPECT_TRUE(phone.attribution.starts.empty());
    EXPECT_EQ(phone.social.inits, 0);
    EXPECT_EQ(phone.review.prepares, 0);
    EXPECT_EQ(h.crash_reporter().breadcrumbs.front(), "initGlobal");
}

TEST(PlatformApp, TheGameAsksForAReviewPastTheFirstLevelUnlessMemoryRanLow) {
    struct Case {
        const char* name;
        int level;
        bool ready;
        bool low_memory;
        int shown;
    };
    // The last three cases each take away one condition of the first: a level above 1, a prompt
    // that is ready, and no memory warning. Level 5 in the last two rules out the level as the
    // reason.
    for (const Case c : {Case{"past the first level", 2, true, false, 1},
                         Case{"at the first level", 1, true, false, 0},
                         Case{"prompt not ready", 5, false, false, 0},
                         Case{"after a low-memory warning", 5, true, true, 0}}) {
        SCOPED_TRACE(c.name);
        // A new phone for each case, so the counts of prepares and prompts start from zero.
        GooglePhone phone;
        AppHarness h(phone.setup({{"level_en", c.level}, {"gameLanguage", "en"}}));
        h.start();
        h.run("wait 3500");
        // Checked before the listener is used: without a prepared prompt there would be nobody to
        // tell that it is ready.
        ASSERT_EQ(phone.review.prepares, 1);
        EXPECT_EQ(phone.social.inits, 1);
        // The fake does not report by itself; the test plays the part of the store's answer.
        if (c.ready) phone.review.listener("ready");
        // The warning comes after "ready", so it must hold back a prompt that could otherwise be
        // shown.
        if (c.low_memory) h.utils().onMemoryWaring(MemoryWarning{});
        // Entering the game is the moment when the prompt is asked for, so it is counted only
        // after this tap.
        h.tap("en", 1000);
        ASSERT_EQ(h.dump()["scene"], "game");
        EXPECT_EQ(phone.review.shown, c.shown);
        EXPECT_EQ(h.state()["services"]["rewardedVideo"], false)
            << "no phone ad network in a desktop build";
    }
}

}  // namespace
}  // namespace lumenta
