// The start-up: the single move to the menu, the back key, suspend after low memory, errors
// escaping handlers, the first-start defaults and the content area, all through the headless
// app.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "services/app_events.h"
#include "services/event_dispatcher.h"
#include "support/app_harness.h"

namespace lumenta {
namespace {

using testing::AppHarness;

// A stand-in for the game scene, so that the back key has somewhere to come from.
class PlainScene final : public Scene {
  public:
    // Left empty because the tests look only at the scene's name and at whether its view is
    // visible.
    void create(Group&, const SceneParams&) override {}
};

// Registers a factory under the name "game", which `changeScene("game")` then uses. Both callers
// do this before `start`.
void add_game_scene(AppHarness& h) {
    h.engine().scenes().register_scene("game", [] { return std::make_unique<PlainScene>(); });
}

// Takes a new dump on each call, so the name is the scene at that moment on the virtual clock.
std::string scene(AppHarness& h) {
    return h.dump()["scene"].get<std::string>();
}

TEST(Startup, ShowsTheSplashThenTheMenuAtTheTimer) {
    AppHarness h;
    h.start();
    EXPECT_EQ(scene(h), "splash");
    // 1999 ms and then 1 ms pin the move to exactly 2000 ms: a timer that fires early fails the
    // first check, a late one the second.
    h.run("wait 1999");
    EXPECT_EQ(scene(h), "splash");
    h.run("wait 1");
    EXPECT_EQ(scene(h), "menu");
}

// Each trigger in turn comes first. After the move the player goes on to another scene, and
// the later triggers must not pull them back to the menu.
TEST(Startup, MovesToTheMenuOnceWhicheverTriggerComesFirst) {
    enum class First { kReadyAt800, kNoNetwork, kTimer };
    // Every round builds a new harness, so the clock and the record of the move begin afresh. The
    // trace prints the enum's number, 0 to 2 in the order declared.
    for (const First first : {First::kReadyAt800, First::kNoNetwork, First::kTimer}) {
        SCOPED_TRACE(static_cast<int>(first));
        AppHarness h;
        add_game_scene(h);
        h.device().reachable = first != First::kNoNetwork;
        h.start();
        if (first == First::kNoNetwork) {
            EXPECT_EQ(scene(h), "menu") << "asked for during the start itself";
        } else {
            // The clock stops 1 ms short of the trigger, at 799 or 1999, to show that the splash
            // is still up, and then takes the last step.
            const int at = first == First::kReadyAt800 ? 800 : 2000;
            h.run("wait " + std::to_string(at - 1));
            EXPECT_EQ(scene(h), "splash");
            h.run("wait 1");
            // The timer round dispatches nothing, since the last millisecond has already fired the
            // timer.
            if (first == First::kReadyAt800)
                h.utils().eventDispatcher().dispatch(InitReadyEvent{true});
            EXPECT_EQ(scene(h), "menu");
        }
        EXPECT_TRUE(h.app().startup().menuChange());
        // Lets the change to the menu finish before the next one is asked for; the wait after
        // `changeScene` does the same for the game scene.
        h.run("wait 350");
        h.utils().changeScene("game");
        h.run("wait 350");
        // Now the late triggers. The event comes first, and the wait then carries the clock past
        // the 2000 ms timer: in the ready round it reaches 800 + 350 + 350 + 2500 = 4000 ms.
        h.utils().eventDispatcher().dispatch(InitReadyEvent{false});
        h.run("wait 2500");
        EXPECT_EQ(scene(h), "game");
    }
}

TEST(Startup, IgnoresUtilEventsThatAreNotInitReady) {
    AppHarness h;
    h.start();
    h.run("wait 100");
    h.utils().eventDispatcher().dispatch(CurrencyEvent{});
    h.utils().eventDispatcher().dispatch(RewardEarnedEvent{"reveal"});
    // Ends at 600 ms, well before the timer at 2000 ms, so a menu here could only come from one of
    // the two events.
    h.run("wait 500");
    EXPECT_EQ(scene(h), "splash");
}

TEST(Startup, BackKeyReturnsToThePreviousSceneOnlyOutsideSplashAndMenu) {
    AppHarness h;
    add_game_scene(h);
    h.start();
    const KeyEvent down{"back", KeyEvent::Phase::kDown};
    const KeyEvent up{"back", KeyEvent::Phase::kUp};
    EXPECT_FALSE(h.engine().key(down)) << "splash";
    // Long enough for the timer at 2000 ms and for the change to the menu to finish.
    h.run("wait 2400");
    ASSERT_EQ(scene(h), "menu");
    EXPECT_FALSE(h.engine().key(down)) << "menu";

    h.utils().changeScene("game");
    h.run("wait 400");
    ASSERT_EQ(scene(h), "game");
    EXPECT_FALSE(h.engine().key(up)) << "an up phase is ignored";
    EXPECT_EQ(scene(h), "game");
    // True means that the key was handled. The game was entered from the menu, so the menu is the
    // scene to go back to.
    EXPECT_TRUE(h.engine().key(down));
    // At once: no fade.
    EXPECT_EQ(scene(h), "menu");
    EXPECT_FALSE(h.engine().scenes().scene("game")->view()->visible) << "the game's view is hidden";
}

TEST(Startup, SuspendEndsTheAppOnlyAfterALowMemoryWarning) {
    AppHarness h;
    h.start();
    // A first suspend with no warning before it must leave the app running. The same event is sent
    // again after the warning and ends the app, so it takes the two together.
    h.engine().system_event({SystemEventType::kApplicationSuspend});
    EXPECT_FALSE(h.engine().exit_requested());
    h.engine().system_event({SystemEventType::kApplicationResume});
    h.engine().memory_warning({});
    EXPECT_NE(h.log().find("***** Memory:"), std::string::npos);
    EXPECT_FALSE(h.engine().exit_requested()) << "the warning alone does not end the app";
    h.engine().system_event({SystemEventType::kApplicationSuspend});
    EXPECT_TRUE(h.engine().exit_requested());
}

TEST(Startup, AnErrorEscapingAHandlerReachesLogErrorAndTheGameGoesOn) {
    AppHarness h;
    h.start();
    // Thrown from inside a timer callback, where no code of the test could catch it.
    h.engine().scheduler().after(10, [] { throw std::runtime_error("boom in a timer"); });
    h.run("wait 50");
    EXPECT_NE(h.log().find("boom in a timer"), std::string::npos);
    // Takes the clock to 2450 ms, past the start-up timer, to show that timers still run after the
    // error.
    h.run("wait 2400");
    EXPECT_EQ(scene(h), "menu");
}

TEST(Startup, FirstStartWritesTheDefaultsBeforeAnyBackendAnswer) {
    AppHarness h;
    h.start();
    // Read with no `run` in between, so the defaults must be on disk by the time `start` returns.
    std::ifstream in(h.docs() / "savedData.json");
    ASSERT_TRUE(in) << "the file exists after the start";
    const auto saved = nlohmann::json::parse(in);
    EXPECT_EQ(saved["originalMenu"], 0);
    EXPECT_EQ(saved["darkMode"], 0);
    EXPECT_EQ(saved["autoDarkMode"], 1);
    EXPECT_EQ(saved["englishDefinitions"], 0);
    EXPECT_EQ(saved["loginPlay"], 0) << "a desktop is not installed by the phone store";
}

TEST(Startup, KeepsTheSavedUserIdAndCopiesTheBackendIdWhenItIsMissing) {
    testing::TempDir docs;
    {
        std::ofstream out(docs.path() / "savedData.json");
        // There is no "userId" in this file, so the value read under that key below has to come
        // from "olvarUserId". The inner scope closes the stream, which puts the text on disk
        // before the harness is built.
        out << R"({"olvarUserId":"ABC123","darkMode":1,"autoDarkMode":0})";
    }
    AppHarness h(720, 1280, docs.path().string());
    h.start();
    EXPECT_EQ(h.utils().userId(), "ABC123");
    EXPECT_EQ(h.utils().olvarUserId(), "ABC123");
    EXPECT_EQ(h.utils().getValue("userId"), SavedValue("ABC123"));
    EXPECT_EQ(h.utils().getValue("darkMode"), SavedValue(1)) << "an existing choice stays";
    EXPECT_EQ(h.dump()["stage"], "#1a1a1a") << "dark mode colours the stage";
}

TEST(ContentArea, DumpShowsTheLogicalAreaForCommonScreens) {
    struct Case {
        int w, h, content_w, content_h;
    };
    // The expected sizes fit 320 by 480 units into the screen and let the other side grow, rounded
    // up. For 720x1600 the width decides: 720 / 320 = 2.25 pixels a unit, and 1600 / 2.25 = 711.1
    // gives 712. For 600x800 the height decides: 800 / 480 = 1.67, and 600 / 1.67 gives 360.
    const Case cases[] = {
        {720, 1280, 320, 569}, {600, 800, 360, 480}, {640, 960, 320, 480}, {720, 1600, 320, 712}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        AppHarness h(c.w, c.h);
        h.start();
        const auto content = h.dump()["content"];
        EXPECT_EQ(content["width"], c.content_w);
        EXPECT_EQ(content["height"], c.content_h);
    }
}

TEST(Splash, PlacesTheLogosAndTheVersionByTheVisibleArea) {
    // This size gives a content area of exactly 320 by 480 at two pixels a unit, so the positions
    // below need no rounding.
    AppHarness h(640, 960);
    h.start();
    const Engine& e = h.engine();
    const Node* version = e.find_by_id("splashVersion");
    ASSERT_NE(version, nullptr);
    const Rect b = version->content_bounds();
    EXPECT_FLOAT_EQ(b.x, 20);
    // The vertical centre of the text, not its edge, lies 20 units above the bottom, at 460.
    EXPECT_NEAR(b.y + b.height / 2, 480 - 20, 0.01);
    // The version is expected as the first object of the dump, and the literal has to follow the
    // version that the splash shows.
    EXPECT_EQ(h.dump()["objects"][0]["text"], "version: 24.09.02");
}

}  // namespace
}  // namespace lumenta
