// Overlays when the screen changes size: each is built again for the new screen with what it
// held (its parameters, the text typed in a field and the field that had the keyboard), and
// on a wide screen the boxes keep a readable width in the middle instead of stretching.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "overlay_test_parent.h"
#include "overlays/dialog_kit.h"
#include "overlays/message_box_params.h"
#include "overlays/overlay_names.h"

namespace lumenta {
namespace {

using testing::AppHarness;
using testing::open_test_parent;
using testing::overlay_state;
using testing::OverlayTestParent;

float visible_width(AppHarness& h) {
    return h.dump()["content"]["visibleWidth"].get<float>();
}

TEST(OverlayResize, AMessageBoxStaysOpenWithItsTextsAndTakesAReadableWidthWhenWide) {
    AppHarness h;
    OverlayTestParent& parent = open_test_parent(h);
    MessageBoxParams p;
    p.header = "Header";
    p.subHeader = "A body long enough to wrap over a few lines of the box, and then some more.";
    p.showActionButton = true;
    p.actionId = "go";
    parent.open(overlay_names::kLevelEnd, p);
    h.run("wait 400");
    const nlohmann::json before = overlay_state(h);

    h.run("resize 1280 720");
    const nlohmann::json wide = overlay_state(h);
    ASSERT_EQ(h.dump()["overlay"], overlay_names::kLevelEnd);
    EXPECT_EQ(wide["params"], before["params"]);
    ASSERT_EQ(wide["buttons"].size(), before["buttons"].size());
    const float w = visible_width(h);
    const auto box_width = wide["box"]["width"].get<float>();
    EXPECT_LE(box_width, DialogKit::kReadableWidth);
    EXPECT_NEAR(wide["box"]["x"].get<float>() + box_width / 2, w / 2, 1);
    EXPECT_NE(h.engine().find_by_text("Header"), nullptr);

    // Its buttons still work where they are now.
    h.run("tap-id go");
    h.run("wait 600");
    EXPECT_NE(std::find(parent.calls.begin(), parent.calls.end(), "overlayAction:go"),
              parent.calls.end());

    // Back on the phone the box is the phone's again.
    parent.open(overlay_names::kLevelEnd, p);
    h.run("wait 400");
    h.run("resize 720 1280");
    EXPECT_EQ(overlay_state(h)["box"], before["box"]);
}

TEST(OverlayResize, TheContactFormKeepsWhatWasTypedAndTheFieldBeingEdited) {
    AppHarness h;
    OverlayTestParent& parent = open_test_parent(h);
    parent.open(overlay_names::kContactUs);
    h.run("wait 400");
    h.run("tap-id emailField");
    h.run("type ana@mail.com");
    h.run("tap-id messageField");
    h.run("type Hello there");

    for (const char* size : {"resize 1280 720", "resize 1536 2048", "resize 720 1280"}) {
        SCOPED_TRACE(size);
        h.run(size);
        const nlohmann::json s = overlay_state(h);
        EXPECT_EQ(s["emailField"], "ana@mail.com");
        EXPECT_EQ(s["messageField"], "Hello there");
        EXPECT_TRUE(s["editing"]);
        EXPECT_TRUE(h.engine().text_focus().active());
        EXPECT_LE(s["box"]["width"].get<float>(), DialogKit::kReadableWidth);
    }
    // Typing goes on where it was: at the end of the message.
    h.run("type !");
    EXPECT_EQ(overlay_state(h)["messageField"], "Hello there!");
    EXPECT_TRUE(h.errors().empty()) << h.errors();
}

}  // namespace
}  // namespace lumenta
