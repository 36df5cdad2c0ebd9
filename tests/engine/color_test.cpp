// Colours as the eye sees them: blending over a backdrop, contrast, and the ink that reads.
#include "engine/display/color.h"

#include <gtest/gtest.h>

namespace lumenta {
namespace {

// Checks contrast ratios from 1 for equal colours to 21 for black on white, and that the chosen
// ink reaches 4.5 on each fill.
TEST(Color, ContrastAndTheInkThatReads) {
    const Color black{0, 0, 0, 1};
    const Color white{1, 1, 1, 1};
    EXPECT_NEAR(contrast_ratio(black, white), 21, 0.01);
    EXPECT_NEAR(contrast_ratio(white, white), 1, 0.001);
    EXPECT_NEAR(contrast_ratio(white, Color::hex("#0DB0FE")), 2.4, 0.1);
    // Red: half of 128 plus half of 25.5 is 76.75, rounded to 77, or 4d.
    EXPECT_EQ(to_hex(over(Color::hex("#803945", 0.5F), Color::grey(0.1F))), "#4d292f");

    // The choice flips between #767676 and #757575, where both inks read almost equally well.
    const struct {
        const char* fill;
        bool black_ink;
    } cases[] = {
        {"#0DB0FE", true},  {"#522F34", false}, {"#D46C42", true}, {"#FFFFFF", true},
        {"#000000", false}, {"#999999", true},  {"#767676", true}, {"#757575", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fill);
        const Color fill = Color::hex(c.fill);
        const Color ink = readable_on(fill);
        EXPECT_EQ(ink, c.black_ink ? black : white);
        EXPECT_GE(contrast_ratio(ink, fill), 4.5F);
    }
}

}  // namespace
}  // namespace lumenta
