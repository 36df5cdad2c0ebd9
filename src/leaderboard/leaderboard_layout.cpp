/*
 * Turns the visible screen and the safe top into rectangles, with heights hung from the header's
 * centre line and widths taken as shares of the screen.
 */
#include "leaderboard/leaderboard_layout.h"

#include <algorithm>

namespace lumenta {

Rect LeaderboardLayout::header() const {
    const float w = screen_.width * kHeaderShare;
    return {centre_x() - w / 2, header_y() - kHeaderHeight / 2, w, kHeaderHeight};
}

Rect LeaderboardLayout::tabs() const {
    const float w = screen_.width * kHeaderShare;
    // With a safe top of 20 the header's centre is at 100 and the tabs' at 133, so they span 121
    // to 145.
    const float y = header_y() + kTabsGap;
    return {centre_x() - w / 2, y - kTabsHeight / 2, w, kTabsHeight};
}

Rect LeaderboardLayout::title(int i) const {
    const Column& c = kColumns.at(static_cast<std::size_t>(i));
    const float y = header_y() + kTabsRoom + kTitlesGap;
    return {screen_.x + screen_.width * c.left, y - kTitleHeight / 2, screen_.width * c.width,
            kTitleHeight};
}

float LeaderboardLayout::column_centre(int i) const {
    const Column& c = kColumns.at(static_cast<std::size_t>(i));
    // Leaves out the screen's x, being relative to the area: at width 400, column 1 gives 190.
    return screen_.width * (c.left + c.width / 2);
}

float LeaderboardLayout::column_width(int i) const {
    return screen_.width * kColumns.at(static_cast<std::size_t>(i)).width;
}

Rect LeaderboardLayout::area() const {
    const float top = header_y() + kTabsRoom + kAreaGap;
    // On a very low screen the height stops at 0 instead of turning negative.
    const float height = std::max(0.0F, screen_.bottom() - top - kAreaBottomMargin);
    return {screen_.x, top, screen_.width, height};
}

}  // namespace lumenta
