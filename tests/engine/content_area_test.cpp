// The logical content area for screens of every shape.
#include "engine/display/content_area.h"

#include <gtest/gtest.h>

namespace lumenta {
namespace {

TEST(ContentArea, FollowsTheAspectRuleAndLetterboxes) {
    struct Case {
        int pw, ph, w, h;
        float visible_w, visible_h;
    };
    const Case cases[] = {
        {720, 1280, 320, 569, 320.06F, 569},  // 9:16
        {600, 800, 360, 480, 360, 480},       // 3:4
        {640, 960, 320, 480, 320, 480},       // 2:3, both rules meet
        {720, 1600, 320, 712, 320.4F, 712},   // 9:20
        {1536, 2048, 360, 480, 360, 480},     // a tablet at 4.27x
        {800, 600, 640, 480, 640, 480},       // landscape: r < 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pw) + "x" + std::to_string(c.ph));
        const ContentArea a = ContentArea::for_screen(c.pw, c.ph);
        EXPECT_EQ(a.width, c.w);
        EXPECT_EQ(a.height, c.h);
        EXPECT_NEAR(a.visible_width, c.visible_w, 0.02);
        EXPECT_NEAR(a.visible_height, c.visible_h, 0.02);
        // The whole area is on screen and it is aligned to the top.
        EXPECT_LE(static_cast<float>(a.width) * a.scale, static_cast<float>(c.pw) + 0.01F);
        EXPECT_LE(static_cast<float>(a.height) * a.scale, static_cast<float>(c.ph) + 0.01F);
        EXPECT_FLOAT_EQ(a.offset_y, 0);
    }
}

TEST(ContentArea, CentresHorizontallyAndMapsPixelsBothWays) {
    // 320 x 570 on 719 x 1280: the height is rounded up, so a sliver is left on the sides.
    const ContentArea a = ContentArea::for_screen(719, 1280, 48);
    EXPECT_EQ(a.height, 570);
    EXPECT_GT(a.offset_x, 0);
    EXPECT_NEAR(a.to_pixel_x(static_cast<float>(a.width) / 2), 359.5, 0.01) << "centred";
    EXPECT_NEAR(a.to_content_x(a.to_pixel_x(123)), 123, 1e-3);
    EXPECT_NEAR(a.safe_top, 48 / a.scale, 1e-4);
    EXPECT_TRUE(a.uses_2x_images());
    EXPECT_FALSE(ContentArea::for_screen(400, 600).uses_2x_images());
}

}  // namespace
}  // namespace lumenta
