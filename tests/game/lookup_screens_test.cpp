// Draws the look-up and reveal screens, in light and in dark mode, to PNG files for people to
// look at: into $LUMENTA_GAME_SCREENS when it is set (tests/game/screens holds the committed
// ones), else into a temporary folder. The definitions come from the server on loopback.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "online_game.h"
#include "services/event_dispatcher.h"

namespace lumenta {
namespace {

using testing::FakeVideoNetwork;
using testing::OnlineGame;
using testing::TempDir;

// One picture to take. The file field is only a stem: "revealed" becomes revealed_light.png and
// revealed_dark.png, so two rows must not share one.
struct Screen {
    const char* file;
    GameParams game;
    int english_definitions;
    // The word looked up; none for the reveal.
    std::optional<std::string> word;
};

// Checks that a picture was written, not what it looks like: nothing compares pixels. A failed
// ASSERT here leaves only this function, so the calling test goes on to its next screen.
void shoot(testing::AppHarness& h, const std::filesystem::path& path) {
    h.run("shot " + path.string());
    EXPECT_TRUE(h.errors().empty()) << h.errors();
    ASSERT_TRUE(std::filesystem::exists(path));
    // Asking for the size of a missing file throws, which is why the existence check above has to
    // end the function first.
    EXPECT_GT(std::filesystem::file_size(path), 1000U);
}

TEST(LookupScreens, DrawsTheAnswerBoxesAndARevealInLightAndDarkMode) {
    using Words = std::vector<std::string>;
    const std::vector<Screen> screens = {
        {"definition_short",
         {"es", GameType::kClassic, 0, Words{"abeja", "camello", "reno"}},
         0,
         "abeja"},
        {"definition_long",
         {"es", GameType::kClassic, 0, Words{"teclado", "camello", "reno"}},
         0,
         "teclado"},
        {"translation",
         {"es", GameType::kClassic, 0, Words{"cometa", "camello", "reno"}},
         1,
         "cometa"},
        {"translation_long",
         {"ca", GameType::kClassic, 0, Words{"cangur", "gat", "casa"}},
         1,
         "cangur"},
        {"no_definition",
         {"es", GameType::kClassic, 0, Words{"xyzzy", "camello", "reno"}},
         0,
         "xyzzy"},
        {"revealed", {"en", GameType::kClassic, 0, std::nullopt}, 0, std::nullopt},
    };
    TempDir temp;
    // The folder may lie inside temp, so temp has to live as long as pictures are being written.
    const std::filesystem::path dir = testing::screens_dir("LUMENTA_GAME_SCREENS", temp);
    for (const bool dark : {false, true}) {
        // Each mode gets a server and an account of its own, so the dark round starts with 3
        // reveals again, whatever the light round spent.
        OnlineGame g(3);
        g.h().device().dark = dark;
        ASSERT_TRUE(g.sign_in()) << g.h().log();
        for (const Screen& screen : screens) {
            const std::string file = std::string(screen.file) + (dark ? "_dark.png" : "_light.png");
            SCOPED_TRACE(file);
            // Set for every row, zeros included, because the rows share one app and would
            // otherwise inherit the switch from the row before.
            g.h().utils().setValue("englishDefinitions", screen.english_definitions, true);
            g.play(screen.game);
            if (screen.word) {
                // The definition comes over loopback after a time that is not fixed, so the test
                // polls for the box rather than waiting a set time.
                g.h().tap(*screen.word, 0);
                ASSERT_TRUE(g.run_until([&] { return g.h().dump()["overlay"] == "levelEnd"; }));
                g.h().run("wait 450");
            } else {
                g.h().tap("solveWord", 0);
                // 3 granted less 1 spent gives "2". This holds for a single reveal row per mode; a
                // second one would count down to "1" and wait here in vain.
                ASSERT_TRUE(g.run_until([&] { return g.h().state()["revealCount"] == "2"; }));
                g.h().run("wait 100");
            }
            shoot(g.h(), dir / file);
            // A reveal opens no box, so only look-ups have one to close before the menu.
            if (screen.word) g.h().tap("cancelMessage");
            g.h().utils().changeScene("menu");
            g.h().run("wait 400");
        }
    }
}

TEST(LookupScreens, DrawsTheVideoOfferOfAPlayerWithoutReveals) {
    TempDir temp;
    const std::filesystem::path dir = testing::screens_dir("LUMENTA_GAME_SCREENS", temp);
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        FakeVideoNetwork videos;
        videos.available = true;
        // No reveals together with a ready video is what brings up the offer. The game keeps a
        // pointer to videos, which is therefore declared first and destroyed last.
        OnlineGame g(0, &videos);
        g.h().device().dark = dark;
        ASSERT_TRUE(g.sign_in()) << g.h().log();
        g.play({"fr", GameType::kClassic, 0, std::nullopt});
        g.h().tap("solveWord");
        ASSERT_EQ(g.h().dump()["overlay"], "levelEnd");
        shoot(g.h(), dir / (std::string("video_offer") + (dark ? "_dark.png" : "_light.png")));
    }
}

TEST(LookupScreens, DrawsTheSpinnerOfAPendingLookUp) {
    TempDir temp;
    const std::filesystem::path dir = testing::screens_dir("LUMENTA_GAME_SCREENS", temp);
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        // A backend that never answers: the look-up stays pending.
        testing::AppSetup setup;
        setup.settings = {"backendEndpoint=https://backend.invalid"};
        setup.fake_http = true;
        setup.system_dark = dark;
        testing::AppHarness h(std::move(setup));
        // The game is made the first scene before start(), since no sign-in can complete here.
        h.app().startup().set_first_scene(
            "game", GameParams{"es", GameType::kClassic, 0,
                               std::vector<std::string>{"abeja", "camello", "reno"}});
        h.start();
        h.run("wait 100");
        h.tap("camello", 300);
        // Without this check, a picture of the plain board would pass as well.
        ASSERT_EQ(h.state()["lookup"]["spinner"], true);
        shoot(h, dir / (std::string("lookup_pending") + (dark ? "_dark.png" : "_light.png")));
    }
}

}  // namespace
}  // namespace lumenta
