#include "overlays/message_box_layout.h"

#include <cmath>

namespace lumenta {

float MessageBoxLayout::body_wrap_width(float screen_width) {
    return std::floor(0.9F * kWidthShare * screen_width);
}

MessageBoxLayout MessageBoxLayout::compute(float screen_centre_x, float screen_width,
                                           float box_height, float badge_half_height,
                                           float body_height, std::size_t icon_buttons) {
    MessageBoxLayout l;
    const float width = kWidthShare * screen_width;
    float height = box_height;
    if (body_height + kBodyMargin > height) {
        height = body_height + kBodyMargin;
        l.grown = true;
    }
    const float top = kCentreY - height / 2;
    const float bottom = kCentreY + height / 2;
    l.box = {screen_centre_x - width / 2, top, width, height};
    l.badge = {screen_centre_x, top};
    l.header_centre_y = top + badge_half_height + kHeaderBelowBadge;
    l.body_top = l.header_centre_y + kBodyBelowHeader;
    l.button_width = std::floor(0.9F * width);
    l.cancel_button = {screen_centre_x, bottom - kCancelAboveBottom};
    l.action_button = {screen_centre_x, bottom - kActionAboveBottom};
    for (std::size_t i = 0; i < icon_buttons; ++i) {
        const float dx = i == 0 ? -kIconButtonOffset : kIconButtonOffset;
        l.icon_buttons.push_back({screen_centre_x + dx, bottom});
    }
    return l;
}

}  // namespace lumenta
