// The house card, the desktop's rewarded video, through the whole app: it shows over the game
// when a video is asked for, rewards a card watched to its end and nothing for one closed
// early. Its PNGs, light and dark, go into $LUMENTA_OVERLAY_SCREENS when it is set
// (tests/overlays/screens holds the committed ones), else into a temporary folder.
#include "overlays/house_card/house_card.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <variant>

#include "services/event_dispatcher.h"
#include "support/app_harness.h"

namespace lumenta {
namespace {

using testing::AppHarness;
using testing::TempDir;

constexpr const char* kRevealReward = "showRewarded_reveal";

// The app started, its secondary services up (the desktop's start them by the 3000 ms timer at
// the latest) and the game shown, with every reward the hub dispatches recorded.
class HouseCardApp {
  public:
    explicit HouseCardApp(bool dark, testing::AppSetup setup = {}) : h(std::move(setup)) {
        h.device().dark = dark;
        h.start();
        h.run("wait 3500");
        h.tap(h.utils().returnGameLanguage(), 1000);
        rewards_ =
            h.utils().eventDispatcher().subscribe(AppEventName::kUtil, [this](const AppEvent& e) {
                if (const auto* reward = std::get_if<RewardEarnedEvent>(&e)) {
                    rewards.push_back(reward->rewardType);
                }
            });
    }

    std::string overlay_name() {
        const nlohmann::json overlay = h.dump()["overlay"];
        return overlay.is_string() ? overlay.get<std::string>() : std::string();
    }

    AppHarness h;
    std::vector<std::string> rewards;

  private:
    EventSubscription rewards_;
};

TEST(HouseCard, IsTheDesktopsRewardedVideoAndRewardsACardWatchedToItsEnd) {
    HouseCardApp app(false);
    ASSERT_EQ(app.h.dump()["scene"], "game");
    const nlohmann::json services = app.h.state()["services"];
    ASSERT_TRUE(services.is_object()) << app.h.dump().dump();
    EXPECT_EQ(services["ads"], nlohmann::json::array({"house"}));
    EXPECT_TRUE(app.h.utils().rewardedAdAvailable());

    app.h.utils().showRewarded(kRevealReward);
    app.h.run("wait 2000");
    EXPECT_EQ(app.overlay_name(), HouseCard::kName);
    EXPECT_TRUE(app.rewards.empty()) << "nothing is earned before the countdown ends";
    EXPECT_EQ(app.h.overlay()["earned"], false);

    app.h.run("wait 3200");
    EXPECT_EQ(app.h.overlay()["earned"], true) << "the countdown ran out";
    app.h.run("wait 2000");
    EXPECT_EQ(app.rewards, std::vector<std::string>{kRevealReward});
    EXPECT_EQ(app.overlay_name(), "") << "the card closed itself";
    EXPECT_TRUE(app.h.errors().empty()) << app.h.errors();
}

TEST(HouseCard, ClosedEarlyItRewardsNothing) {
    HouseCardApp app(false);
    app.h.utils().showRewarded(kRevealReward);
    app.h.run("wait 2500");
    app.h.tap(HouseCard::kCloseId, 1000);
    EXPECT_EQ(app.overlay_name(), "");
    app.h.run("wait 6000");
    EXPECT_TRUE(app.rewards.empty());

    // The back key closes it early just as well.
    app.h.utils().showRewarded(kRevealReward);
    app.h.run("wait 1000");
    ASSERT_EQ(app.overlay_name(), HouseCard::kName);
    app.h.run("key back");
    app.h.run("wait 7000");
    EXPECT_EQ(app.overlay_name(), "");
    EXPECT_TRUE(app.rewards.empty());
}

TEST(HouseCard, DrawsBothPromotionsInLightAndDarkMode) {
    TempDir temp;
    const std::filesystem::path dir = testing::screens_dir("LUMENTA_OVERLAY_SCREENS", temp);
    for (const bool dark : {false, true}) {
        HouseCardApp app(dark);
        // Each showing promotes the next thing in turn: the daily challenge, then a language.
        for (const char* promotion : {"daily", "language"}) {
            const std::string file =
                std::string("house_card_") + promotion + (dark ? "_dark.png" : "_light.png");
            SCOPED_TRACE(file);
            app.h.utils().showRewarded(kRevealReward);
            app.h.run("wait 2000");
            ASSERT_EQ(app.overlay_name(), HouseCard::kName);
            const std::filesystem::path path = dir / file;
            app.h.run("shot " + path.string());
            ASSERT_TRUE(std::filesystem::exists(path));
            app.h.run("wait 5000");
        }
        EXPECT_EQ(app.rewards.size(), 2U);
        EXPECT_TRUE(app.h.errors().empty()) << app.h.errors();
    }
}

// The bounds of the dumped object with this id.
nlohmann::json object(const nlohmann::json& dump, const std::string& id) {
    for (const nlohmann::json& o : dump["objects"]) {
        if (o.value("id", "") == id) return o;
    }
    return nullptr;
}

TEST(HouseCard, ItsTextsEndAboveTheCountdownOnASmallScreenInEveryLanguage) {
    for (const char* language : {"en", "es", "fr", "it", "pt", "ca"}) {
        SCOPED_TRACE(language);
        testing::AppSetup setup;
        setup.pixel_width = 640;
        setup.pixel_height = 960;
        setup.saved = {{"uiLanguage", language}};
        HouseCardApp app(false, setup);
        for (int showing = 0; showing < 2; ++showing) {
            app.h.utils().showRewarded(kRevealReward);
            app.h.run("wait 1000");
            const nlohmann::json dump = app.h.dump();
            const nlohmann::json body = object(dump, "houseBody");
            const nlohmann::json caption = object(dump, "houseCountdown");
            ASSERT_TRUE(body.is_object() && caption.is_object());
            EXPECT_LE(body["y"].get<double>() + body["height"].get<double>(),
                      caption["y"].get<double>());
            EXPECT_GE(body["x"].get<double>(), 0);
            // The longest texts, on the smallest screen, for people to look at.
            const char* env = std::getenv("LUMENTA_OVERLAY_SCREENS");
            if (env != nullptr && *env != '\0' && std::string(language) == "ca") {
                app.h.run("shot " + (std::filesystem::path(env) /
                                     ("house_card_small_ca_" + std::to_string(showing) + ".png"))
                                        .string());
            }
            app.h.run("wait 6000");
        }
    }
}

}  // namespace
}  // namespace lumenta
