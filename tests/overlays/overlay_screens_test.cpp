// Draws every dialog overlay, in light and in dark mode, to PNG files for people to look at:
// into $LUMENTA_OVERLAY_SCREENS when it is set (tests/overlays/screens holds the committed
// ones), else into a temporary folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "overlay_test_parent.h"
#include "overlays/message_box_params.h"
#include "overlays/overlay_names.h"

namespace lumenta {
namespace {

using testing::AppHarness;
using testing::open_test_parent;
using testing::OverlayTestParent;
using testing::TempDir;

// One picture to take: the overlay is opened with the parameters, the harness runs the script
// lines once the fade-in is over, and the shot is saved under the file name with "_light.png" or
// "_dark.png" added.
struct Screen {
    const char* file;
    const char* overlay;
    // A function and not a ready value, because the localised texts come from the Globals of a
    // harness that is made anew for each picture.
    std::function<SceneParams(Globals&)> params;
    std::vector<std::string> script;
};

// Each entry gives two pictures, so "privacy" becomes privacy_light.png and privacy_dark.png. File
// names must differ, or a later picture would overwrite an earlier one.
std::vector<Screen> screens() {
    return {
        {"message_box",
         overlay_names::kLevelEnd,
         [](Globals& u) {
             MessageBoxParams p;
             p.header = u.returnLocalString("rewarded2");
             p.subHeader = u.returnLocalString("noreveal");
             p.actionId = "showRewarded_reveal";
             p.boxHeight = 200;
             return SceneParams(p);
         },
         {}},
        {"definition_box",
         overlay_names::kLevelEnd,
         [](Globals& u) {
             MessageBoxParams p;
             p.header = "serendipity";
             p.icon = "info";
             // Long on purpose: it shows the same overlay as the entry before it, but grown past
             // its given height.
             p.subHeader =
                 "The happy accident of finding something good without looking for it, as when a "
                 "search for one word turns up another that you like even better. The box grows "
                 "to fit a long definition like this one and keeps its centre.";
             p.showActionButton = false;
             p.cancelText = "ok";
             (void)u;
             return SceneParams(p);
         },
         {}},
        {"level_complete",
         overlay_names::kDefaultV2,
         [](Globals& u) {
             MessageBoxParams p;
             p.header = u.returnLocalString("levelComplete");
             p.subHeader = u.returnLocalString("levelCompleteSub");
             p.icon = "baloons";
             p.actionId = "nextLevel";
             p.showActionButton = false;
             p.showCancelButton = false;
             // These are drawn by this overlay and not by the plain message box, which is why the
             // entry opens kDefaultV2.
             p.actionButtons = {"home", "play"};
             return SceneParams(p);
         },
         {}},
        {"privacy",
         overlay_names::kPrivacy,
         [](Globals& u) {
             return SceneParams(PrivacyParams{u.returnLocalString("privacyPolicy"),
                                              u.returnLocalString("privacy_other")});
         },
         {}},
        {"contact_form",
         overlay_names::kContactUs,
         [](Globals&) { return SceneParams(); },
         {"tap-id emailField", "type ana.maria@mail.com", "tap-id messageField",
          "type Me gusta mucho el juego.", "wait 1"}},
    };
}

// The pictures are not compared with anything: the test fails only on reported errors or on a file
// that is absent or very small.
TEST(OverlayScreens, DrawsEveryOverlayInLightAndDarkMode) {
    // The pictures may go into this folder, so it has to live until the last one is written and
    // measured.
    TempDir temp;
    const std::filesystem::path dir = testing::screens_dir("LUMENTA_OVERLAY_SCREENS", temp);
    for (const bool dark : {false, true}) {
        for (const Screen& screen : screens()) {
            const std::string file = std::string(screen.file) + (dark ? "_dark.png" : "_light.png");
            SCOPED_TRACE(file);
            AppHarness h;
            // Has to be set before the parent opens, since its create reads the mode once for the
            // background and the letters.
            h.device().dark = dark;
            OverlayTestParent& parent = open_test_parent(h);
            parent.open(screen.overlay, screen.params(h.utils()));
            h.run("wait 400");
            for (const std::string& line : screen.script) h.run(line);
            const std::filesystem::path path = dir / file;
            h.run("shot " + path.string());
            EXPECT_TRUE(h.errors().empty()) << h.errors();
            // Stops the test here, as asking for the size of an absent file would throw.
            ASSERT_TRUE(std::filesystem::exists(path));
            EXPECT_GT(std::filesystem::file_size(path), 1000U);
        }
    }
}

}  // namespace
}  // namespace lumenta
