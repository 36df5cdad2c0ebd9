// The privacy box: its fixed size, its one button that calls nothing, and a long body that
// runs past the box instead of growing it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "overlay_test_parent.h"
#include "overlays/message_box_params.h"
#include "overlays/overlay_names.h"

namespace lumenta {
namespace {

using testing::AppHarness;
using testing::open_test_parent;
using testing::overlay_state;
using testing::OverlayTestParent;

// The box is 315 high about the centre 215, so it runs from 57.5 to 372.5.
TEST(PrivacyBox, OkHidesTheBoxAndCallsNothingButTheBackground) {
    AppHarness h;
    OverlayTestParent& parent = open_test_parent(h);
    parent.open(overlay_names::kPrivacy, PrivacyParams{"Privacy policy", "We keep your scores."});
    h.run("wait 400");
    const nlohmann::json s = overlay_state(h);
    EXPECT_EQ(s["params"], (nlohmann::json{{"header", "Privacy policy"},
                                           {"subHeader", "We keep your scores."}}));
    EXPECT_TRUE(testing::near_rect(s["box"], 64, 57.5F, 192, 315));
    ASSERT_EQ(s["buttons"].size(), 1U);
    EXPECT_EQ(s["buttons"][0]["id"], "cancelMessage");
    EXPECT_EQ(s["buttons"][0]["label"], "ok");
    EXPECT_NE(h.engine().find_by_id("security"), nullptr);
    h.run("tap-id cancelMessage");
    // Unlike a message box with a cancelActionId, this one tells the parent nothing at the tap;
    // the only call comes when the fade has ended.
    EXPECT_TRUE(parent.calls.empty());
    h.run("wait 400");
    EXPECT_TRUE(h.dump()["overlay"].is_null());
    EXPECT_EQ(parent.calls, (std::vector<std::string>{"removeOverlayBackground"}));
}

TEST(PrivacyBox, LongBodyRunsPastTheBottomWithoutGrowing) {
    AppHarness h;
    OverlayTestParent& parent = open_test_parent(h);
    std::string body;
    // Forty sentences wrapped at 172 units need far more height than the box has, so the overflow
    // does not hang on the exact font size.
    for (int i = 0; i < 40; ++i) body += "Your data stays on this device unless you sign in. ";
    parent.open(overlay_names::kPrivacy, PrivacyParams{"Privacy policy", body});
    h.run("wait 400");
    EXPECT_EQ(overlay_state(h)["box"]["height"], 315);
    const Node* text = h.engine().find_by_text(body);
    ASSERT_NE(text, nullptr);
    // The box's bottom edge is at 372.5, and the text has to end below it while the height above
    // stays 315.
    EXPECT_GT(text->content_bounds().bottom(), 57.5F + 315);
    // The left edge is 160 - 86 = 74, half a wrap width from the centre, where the message box's
    // buttons start too.
    EXPECT_EQ(text->content_bounds().x, 160 - 172.0F / 2)
        << "left-aligned, wrapped at 0.9 x the box";
}

}  // namespace
}  // namespace lumenta
