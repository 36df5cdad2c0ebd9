#include "overlays/message_box_layout.h"

#include <algorithm>
#include <cmath>

namespace lumenta {

float MessageBoxLayout::body_wrap_width(float screen_width) {
    return std::floor(0.9F * kWidthShare * screen_width);
}

MessageBoxLayout MessageBoxLayout::compute(const Input& in) {
    MessageBoxLayout l;
    const float cx = in.screen_centre_x;
    const float width = kWidthShare * in.screen_width;
    // An icon is taller than the circle and pushes the body down; the margin takes that in,
    // so the body keeps the same room above the buttons under either.
    const float margin = kBodyMargin +
                         (in.action_button ? kActionAboveBottom - kCancelAboveBottom : 0) +
                         std::max(0.0F, in.badge_half_height - kCircleRadius);
    float height = in.box_height;
    if (in.body_height + margin > height) {
        height = in.body_height + margin;
        l.grown = true;
    }
    const float top = kCentreY - height / 2;
    const float bottom = kCentreY + height / 2;
    l.box = {cx - width / 2, top, width, height};
    l.badge = {cx, top};
    l.header_centre_y = top + in.badge_half_height + kHeaderBelowBadge;
    l.body_top = l.header_centre_y + kBodyBelowHeader;
    l.button_width = std::floor(0.9F * width);
    l.cancel_button = {cx, bottom - kCancelAboveBottom};
    l.action_button = {cx, bottom - kActionAboveBottom};
    for (std::size_t i = 0; i < in.icon_buttons; ++i) {
        const float dx = i == 0 ? -kIconButtonOffset : kIconButtonOffset;
        l.icon_buttons.push_back({cx + dx, bottom});
    }
    return l;
}

}  // namespace lumenta
