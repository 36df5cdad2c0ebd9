// The message box's geometry on a 320-wide screen: the box's place, growth about the same
// centre with everything placed again, and the icon buttons on the bottom edge.
#include "overlays/message_box_layout.h"

#include <gtest/gtest.h>

namespace lumenta {
namespace {

using Input = MessageBoxLayout::Input;

TEST(MessageBoxLayout, ShortBodyKeepsTheGivenHeight) {
    const auto l = MessageBoxLayout::compute(Input{160, 320, 150, 20, 15, true, 0});
    EXPECT_FALSE(l.grown);
    EXPECT_EQ(l.box, (Rect{64, 140, 192, 150}));
    EXPECT_EQ(l.badge, (Point{160, 140}));
    EXPECT_EQ(l.header_centre_y, 180);
    EXPECT_EQ(l.body_top, 195);
    EXPECT_EQ(l.button_width, 172);  // 0.9 x 192 = 172.8, rounded down
    EXPECT_EQ(l.cancel_button, (Point{160, 265}));
    EXPECT_EQ(l.action_button, (Point{160, 230}));
    EXPECT_EQ(MessageBoxLayout::body_wrap_width(320), 172);
}

TEST(MessageBoxLayout, LongBodyGrowsAboutTheSameCentreAndMovesEverything) {
    // Body 295 high under an icon (5 taller than the circle): the box becomes 400 high, from
    // 15 to 415.
    const auto l = MessageBoxLayout::compute(Input{160, 320, 150, 25, 295, false, 2});
    EXPECT_TRUE(l.grown);
    EXPECT_EQ(l.box, (Rect{64, 15, 192, 400}));
    EXPECT_EQ(l.badge.y, 15);
    EXPECT_EQ(l.header_centre_y, 15 + 25 + 20);
    EXPECT_EQ(l.cancel_button.y, 390);
    EXPECT_EQ(l.action_button.y, 355);
    EXPECT_EQ(l.icon_buttons, (std::vector<Point>{{110, 415}, {210, 415}}));
    // The body keeps the room it has under the circle.
    const auto circle = MessageBoxLayout::compute(Input{160, 320, 150, 20, 295, false, 0});
    EXPECT_EQ(l.cancel_button.y - (l.body_top + 295),
              circle.cancel_button.y - (circle.body_top + 295));
}

TEST(MessageBoxLayout, GrowsOnlyPastTheMarginWhichAnActionButtonWidens) {
    struct Case {
        float body;
        bool action;
        bool grown;
        float height;
    };
    const Case cases[] = {
        {50, false, false, 150},
        {51, false, true, 151},
        // The action button stands 35 above the cancel button; the body keeps clear of it.
        {15, true, false, 150},
        {50, true, true, 185},
        {300, true, true, 435},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.body << (c.action ? " with" : " without") << " action");
        const auto l = MessageBoxLayout::compute(Input{160, 320, 150, 20, c.body, c.action, 0});
        EXPECT_EQ(l.grown, c.grown);
        EXPECT_EQ(l.box.height, c.height);
        EXPECT_EQ(l.box.y + l.box.height / 2, MessageBoxLayout::kCentreY);
        EXPECT_LE(l.body_top + c.body, (c.action ? l.action_button.y : l.cancel_button.y) - 12.5F);
    }
}

TEST(MessageBoxLayout, EveryIconButtonAfterTheFirstStandsRightOfTheCentre) {
    const auto l = MessageBoxLayout::compute(Input{200, 400, 150, 20, 0, false, 3});
    ASSERT_EQ(l.icon_buttons.size(), 3U);
    EXPECT_EQ(l.icon_buttons[0], (Point{150, 290}));
    EXPECT_EQ(l.icon_buttons[1], (Point{250, 290}));
    EXPECT_EQ(l.icon_buttons[2], l.icon_buttons[1]);
}

}  // namespace
}  // namespace lumenta
