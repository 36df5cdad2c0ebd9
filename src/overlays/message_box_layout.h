#pragma once

#include <cstddef>
#include <vector>

#include "engine/display/geometry.h"

namespace lumenta {

// Where the parts of a message box go, in content units. Pure geometry: the caller measures
// the body (wrapped at `body_wrap_width`) and hands its height in.
//
// The box is 0.6 x the screen width wide, centred horizontally, its centre 215 below the top
// of the screen, `box_height` high, or the body's height + 100 when that is more (it grows
// about the same centre). With an action button the margin is 135, the action button's extra
// 35 above the cancel button, so that a long body never runs under it; under an icon it is 5
// more, the icon's extra height over the circle's, so that the body keeps the same room. The badge
// (circle or icon) sits on the middle of the top edge; the header's centre is 20 below the badge's
// bottom; the body begins 15 below the header's centre. The cancel button's centre is 25
// above the bottom edge, the action button's 60; both are 0.9 x the box width (rounded down)
// wide and 25 high. Icon buttons stand on the bottom edge, the first 50 left of the centre,
// every further one 50 right of it.
struct MessageBoxLayout {
    static constexpr float kWidthShare = 0.6F;
    static constexpr float kCentreY = 215;
    static constexpr float kBodyMargin = 100;
    static constexpr float kHeaderBelowBadge = 20;
    static constexpr float kBodyBelowHeader = 15;
    static constexpr float kCancelAboveBottom = 25;
    static constexpr float kActionAboveBottom = 60;
    static constexpr float kButtonHeight = 25;
    static constexpr float kIconButtonOffset = 50;
    static constexpr float kIconButtonSize = 40;
    static constexpr float kCircleRadius = 20;
    static constexpr float kIconSize = 50;

    struct Input {
        // The screen's horizontal centre and width in content units.
        float screen_centre_x = 160;
        float screen_width = 320;
        float box_height = 150;
        // Half the height of what sits on the top edge: the circle's radius or half the icon.
        float badge_half_height = kCircleRadius;
        float body_height = 0;
        bool action_button = false;
        std::size_t icon_buttons = 0;
    };

    // The body's wrap width: 0.9 x the box width, rounded down.
    static float body_wrap_width(float screen_width);
    static MessageBoxLayout compute(const Input& in);

    Rect box;
    bool grown = false;
    Point badge;
    float header_centre_y = 0;
    float body_top = 0;
    float button_width = 0;
    Point cancel_button;
    Point action_button;
    std::vector<Point> icon_buttons;
};

}  // namespace lumenta
