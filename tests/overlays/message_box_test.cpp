// The message boxes through the whole app: what they show for their parameters, their growth,
// their buttons, and the calls that reach the parent scene, in order and in time.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "overlay_test_parent.h"
#include "overlays/message_box_params.h"
#include "overlays/overlay_names.h"

namespace lumenta {
namespace {

using testing::AppHarness;
using testing::objects_with_id;
using testing::open_test_parent;
using testing::overlay_state;
using testing::OverlayTestParent;
using Calls = std::vector<std::string>;

// It doubles as a lookup key: the growth test finds the drawn body by this exact text, so the box
// has to hold the text as one object.
constexpr const char* kLongBody =
    "This body is long enough to need many lines in a box that is only a little more than half "
    "of the screen wide, so the box has to grow to hold it, keeping its centre where it was and "
    "taking its buttons down with its bottom edge, as every message box does when a definition "
    "or a long notice comes in.";

// A box with only a cancel button. Tests that need the action button switch it back on, and
// cancelActionId is left unset, so closing the box reports nothing but the background's removal.
MessageBoxParams info_box() {
    MessageBoxParams p;
    p.header = "Info";
    p.subHeader = "No connection";
    p.cancelText = "Ok";
    p.showActionButton = false;
    p.boxHeight = 200;
    return p;
}

// Reads integers and fractions alike as double. The json is const, so the key must be there:
// nlohmann's const operator[] cannot insert a missing one.
double num(const nlohmann::json& j, const char* key) {
    return j[key].get<double>();
}
// Rectangles in the dump are given by their top-left corner, so y 115 with height 200 gives 215.
double centre_y(const nlohmann::json& r) {
    return num(r, "y") + num(r, "height") / 2;
}
double centre_x(const nlohmann::json& r) {
    return num(r, "x") + num(r, "width") / 2;
}

// The expected places follow from a height of 200 about the centre 215: the box runs from 115 to
// 315, the cancel button is centred 25 above the bottom edge at 290, and the action button 35
// higher at 255. Both are 172 wide, so they start at 160 - 86 = 74.
TEST(MessageBox, ShowsItsParametersBoxAndButtons) {
    AppHarness h;
    OverlayTestParent& parent = open_test_parent(h);
    MessageBoxParams p;
    p.header = "Daily challenge";
    p.subHeader = "Find the words";
    p.actionId = "dailyChallenge";
    p.showActionText = "go";
    p.cancelText = "no";
    p.boxHeight = 200;
    parent.open(overlay_names::kLevelEnd, p);
    // The fade-in takes 400 ms, so from here on the box stands fully open.
    h.run("wait 400");
    const nlohmann::json d = h.dump();
    EXPECT_EQ(d["overlay"], "levelEnd");
    const nlohmann::json s = d["overlayState"];
    EXPECT_EQ(s["name"], "levelEnd");
    EXPECT_EQ(s["params"], p.to_json());
    EXPECT_TRUE(testing::near_rect(s["box"], 64, 115, 192, 200));
    ASSERT_EQ(s["buttons"].size(), 2U);
    EXPECT_EQ(s["buttons"][0]["id"], "dailyChallenge");
    EXPECT_EQ(s["buttons"][0]["label"], "go");
    EXPECT_TRUE(testing::near_rect(s["buttons"][0], 160 - 86, 255 - 12.5F, 172, 25));
    EXPECT_EQ(s["buttons"][1]["id"], "cancelMessage");
    EXPECT_EQ(s["buttons"][1]["label"], "no");
    EXPECT_TRUE(testing::near_rect(s["buttons"][1], 160 - 86, 290 - 12.5F, 172, 25));
    EXPECT_EQ(s["grown"], false);
    EXPECT_EQ(objects_with_id(h, "messageBox").size(), 1U);
}

// "ok" and "Ok" are both tried because a label that went through a translation or a change of case
// would come out different. showActionText stays unset, so the action button has to fall back to
// the localised "yes".
TEST(MessageBox, LabelsAreDrawnAsPassedAndTheActionLabelDefaultsToYes) {
    for (const char* label : {"ok", "Ok", "no", "cancel"}) {
        SCOPED_TRACE(label);
        AppHarness h;
        OverlayTestParent& parent = open_test_parent(h);
        MessageBoxParams p = info_box();
        p.cancelText = label;
        p.showActionButton = true;
        parent.open(overlay_names::kLevelEnd, p);
        h.run("wait 400");
        const nlohmann::json buttons = overlay_state(h)["buttons"];
        ASSERT_EQ(buttons.size(), 2U);
        EXPECT_EQ(buttons[1]["label"], label);
        const std::string yes = h.utils().returnLocalString("yes");
        // Guards the comparison below, which two empty strings would also pass.
        EXPECT_FALSE(yes.empty());
        EXPECT_EQ(buttons[0]["label"], yes);
        // The state only reports the label; this looks for the text object itself on the stage.
        EXPECT_NE(h.engine().find_by_text(label), nullptr) << "drawn, not looked up";
    }
}

TEST(MessageBox, LongBodyGrowsTheBoxAboutItsCentreAndMovesTheButtons) {
    // The margin is 100, and 35 more with an action button, which stands above the cancel one.
    for (const bool action : {false, true}) {
        SCOPED_TRACE(action);
        AppHarness h;
        OverlayTestParent& parent = open_test_parent(h);
        MessageBoxParams p;
        p.header = "Definition";
        p.subHeader = kLongBody;
        p.actionId = "more";
        p.showActionButton = action;
        parent.open(overlay_names::kLevelEnd, p);
        h.run("wait 400");
        const nlohmann::json s = overlay_state(h);
        EXPECT_EQ(s["grown"], true);
        const double height = num(s["box"], "height");
        EXPECT_NEAR(centre_y(s["box"]), 215, 0.01);
        const double bottom = num(s["box"], "y") + height;
        // The action button comes first in the list when there is one, which moves the cancel
        // button from index 0 to 1.
        const nlohmann::json& cancel = s["buttons"][action ? 1 : 0];
        EXPECT_EQ(cancel["id"], "cancelMessage");
        EXPECT_NEAR(centre_y(cancel), bottom - 25, 0.01);
        if (action) {
            EXPECT_NEAR(centre_y(s["buttons"][0]), bottom - 60, 0.01);
        }
        const auto* body = h.engine().find_by_text(kLongBody);
        ASSERT_NE(body, nullptr);
        // The margin adds up from the places checked here: 40 from the box's top to the header's
        // centre and 15 more to the body, then 20 from the body's end to the cancel button's
        // centre and 25 to the bottom edge, 100 in all. With an action button the body ends 20
        // above that one instead, whose centre is 60 from the edge: 40 + 15 + 20 + 60 = 135.
        EXPECT_NEAR(body->content_bounds().height + (action ? 135 : 100), height, 0.01);
        const auto* header = h.engine().find_by_text("Definition");
        ASSERT_NE(header, nullptr);
        const Rect hb = header->content_bounds();
        EXPECT_NEAR(hb.y + hb.height / 2, num(s["box"], "y") + 40, 0.01);
        EXPECT_NEAR(body->content_bounds().y, hb.y + hb.height / 2 + 15, 0.01);
    }
}

// info_box already has the action button off, so only the cancel button is left to switch off.
// Both the reported state and the drawn objects are checked, since either could keep a button the
// other has dropped.
TEST(MessageBox, HasNoButtonsWhenBothAreSwitchedOff) {
    AppHarness h;
    OverlayTestParent& parent = open_test_parent(h);
    MessageBoxParams p = info_box();
    p.showCancelButton = false;
    parent.open(overlay_names::kLevelEnd, p);
    h.run("wait 400");
    EXPECT_TRUE(overlay_state(h)["buttons"].empty());
    EXPECT_TRUE(objects_with_id(h, "cancelMessage").empty());
}

// Both text buttons are off, so whatever the state lists under "buttons" comes from the names
// passed in. Each name becomes the id its button is tapped by.
MessageBoxParams level_complete(std::vector<std::string> buttons) {
    MessageBoxParams p;
    p.header = "Level complete";
    p.subHeader = "Well done";
    p.icon = "baloons";
    p.actionId = "nextLevel";
    p.showActionButton = false;
    p.showCancelButton = false;
    p.actionButtons = std::move(buttons);
    return p;
}

// The icon buttons stand 50 to either side of the centre, at 110 and 210, and are centred on the
// box's bottom edge, so they hang half outside it. The tolerance across is wider than the one down
// because the harness screen is 320.06 units wide, which puts its centre at 160.03.
TEST(MessageBox, LevelCompleteBoxHasOnlyItsIconButtonsOnTheBottomEdge) {
    AppHarness h;
    OverlayTestParent& parent = open_test_parent(h);
    parent.open(overlay_names::kDefaultV2, level_complete({"home", "play", "cup"}));
    h.run("wait 400");
    const nlohmann::json s = overlay_state(h);
    ASSERT_EQ(s["buttons"].size(), 3U);
    const double bottom = num(s["box"], "y") + num(s["box"], "height");
    EXPECT_EQ(s["buttons"][0]["id"], "home");
    EXPECT_EQ(s["buttons"][1]["id"], "play");
    EXPECT_EQ(s["buttons"][2]["id"], "cup");
    EXPECT_NEAR(centre_x(s["buttons"][0]), 110, 0.1);
    EXPECT_NEAR(centre_x(s["buttons"][1]), 210, 0.1);
    for (const auto& b : s["buttons"]) {
        EXPECT_NEAR(centre_y(b), bottom, 0.01);
        EXPECT_EQ(b["width"], 40);
        EXPECT_EQ(b["label"], "");
    }
    EXPECT_EQ(s["buttons"][2]["x"], s["buttons"][1]["x"]) << "the second and third share a spot";
    EXPECT_EQ(s["buttons"][2]["y"], s["buttons"][1]["y"]);
    EXPECT_EQ(objects_with_id(h, "baloons").size(), 1U) << "the icon instead of the circle";

    // There is no wait before the check: the parent hears of the tap at once, and the background's
    // removal is not in the list yet because the box is still fading.
    h.run("tap-id home");
    EXPECT_EQ(parent.calls, (Calls{"overlayAction:home"}));
}

// The same parameters as in the test above under another overlay name: this overlay ignores
// actionButtons, and as both text buttons are off, nothing is left to tap.
TEST(MessageBox, PlainMessageBoxDrawsNoIconButtons) {
    AppHarness h;
    OverlayTestParent& parent = open_test_parent(h);
    parent.open(overlay_names::kLevelEnd, level_complete({"home", "play"}));
    h.run("wait 400");
    EXPECT_TRUE(overlay_state(h)["buttons"].empty());
    EXPECT_TRUE(objects_with_id(h, "home").empty());
}

TEST(MessageBox, CancelCallsTheParentOnlyWithACancelActionId) {
    for (const bool with_id : {false, true}) {
        SCOPED_TRACE(with_id);
        AppHarness h;
        OverlayTestParent& parent = open_test_parent(h);
        MessageBoxParams p = info_box();
        if (with_id) p.cancelActionId = "later";
        parent.open(overlay_names::kLevelEnd, p);
        h.run("wait 400");
        h.run("tap-id cancelMessage");
        // Checked straight after the tap, so the cancel call has to come at the start of the fade
        // and not at its end.
        EXPECT_EQ(parent.calls, with_id ? Calls{"cancelAction:later"} : Calls{});
        EXPECT_EQ(h.dump()["overlay"], "levelEnd") << "still fading out";
        h.run("wait 400");
        EXPECT_TRUE(h.dump()["overlay"].is_null());
        // The background call closes the list in both cases; the id only decides whether a cancel
        // call comes before it.
        const Calls after = with_id ? Calls{"cancelAction:later", "removeOverlayBackground"}
                                    : Calls{"removeOverlayBackground"};
        EXPECT_EQ(parent.calls, after);
    }
}

// A tap on the action starts the close and calls the parent in the same step. A second tap during
// the fade must neither call the parent again nor start the close anew.
TEST(MessageBox, ActionReachesTheParentDuringTheFadeOnce) {
    AppHarness h;
    OverlayTestParent& parent = open_test_parent(h);
    MessageBoxParams p = info_box();
    p.showActionButton = true;
    p.actionId = "showRewarded_reveal";
    parent.open(overlay_names::kLevelEnd, p);
    h.run("wait 400");
    // Taken before the tap, so that the time of the last call can be measured from it.
    const double tapped = h.engine().scheduler().now();
    h.run("tap-id showRewarded_reveal");
    EXPECT_EQ(parent.calls, (Calls{"overlayAction:showRewarded_reveal"}));
    EXPECT_EQ(overlay_state(h)["closing"], true);
    h.run("wait 100");
    // This tap would add no cancelAction in any case, as info_box sets no cancelActionId. What it
    // could do is repeat or delay the close, and the single background call exactly 400 ms after
    // the first tap rules that out.
    h.run("tap-id cancelMessage");
    h.run("wait 300");
    EXPECT_EQ(parent.calls,
              (Calls{"overlayAction:showRewarded_reveal", "removeOverlayBackground"}));
    EXPECT_DOUBLE_EQ(parent.call_times[1] - tapped, 400);
}

// The parent asks for the next overlay inside overlayAction, at the moment of the tap, yet it may
// only show once the first has gone. The waits step to either side of both limits: at 399 ms the
// first is still up, at 400 it is gone, at 499 nothing is up and at 500 the second is there.
TEST(MessageBox, FollowUpOverlayWaitsUntilTheFadeIsOver) {
    AppHarness h;
    OverlayTestParent& parent = open_test_parent(h);
    parent.follow_up = overlay_names::kPrivacy;
    MessageBoxParams p = info_box();
    p.showActionButton = true;
    p.actionId = "next";
    parent.open(overlay_names::kLevelEnd, p);
    h.run("wait 400");
    h.run("tap-id next");
    h.run("wait 399");
    EXPECT_EQ(h.dump()["overlay"], "levelEnd");
    h.run("wait 1");
    EXPECT_TRUE(h.dump()["overlay"].is_null()) << "the first one has gone";
    EXPECT_EQ(parent.calls.back(), "removeOverlayBackground");
    h.run("wait 99");
    EXPECT_TRUE(h.dump()["overlay"].is_null());
    h.run("wait 1");
    EXPECT_EQ(h.dump()["overlay"], "privacy");
}

TEST(MessageBox, TouchesBelowAModalOverlayAreBlocked) {
    AppHarness h;
    OverlayTestParent& parent = open_test_parent(h);
    // A control tap with no overlay up: it shows that this spot reaches the parent, without which
    // the unchanged counts below would prove nothing. The spot lies left of the box, which starts
    // at 64.
    h.run("tap 20 400");
    EXPECT_EQ(parent.touches, 1);
    parent.open(overlay_names::kLevelEnd, info_box());
    // The next tap falls in the middle of the fade-in, and the one after it comes when the box is
    // fully open; both must be blocked.
    h.run("wait 100");
    h.run("tap 20 400");
    h.run("wait 300");
    h.run("tap 20 400");
    EXPECT_EQ(parent.touches, 1);
    EXPECT_EQ(h.dump()["overlay"], "levelEnd") << "a touch beside the box does not close it";
    h.run("tap-id cancelMessage");
    h.run("wait 200");
    h.run("tap 20 400");
    EXPECT_EQ(parent.touches, 1) << "still blocked while it fades out";
    // Completes the 400 ms of the fade-out, after which the parent gets touches again.
    h.run("wait 200");
    h.run("tap 20 400");
    EXPECT_EQ(parent.touches, 2);
}

}  // namespace
}  // namespace lumenta
