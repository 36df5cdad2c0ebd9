#pragma once

#include <array>

#include "engine/display/geometry.h"

namespace lumenta {

// Where the leaderboard screen puts things, in content units, from the visible screen (its left
// and top edges, width W and height H) and the top of the safe area. Widths and positions across
// are shares of W; the header bar's centre line is 80 below the safe top, the tabs lie under
// it, and the column titles and the rows below the tabs.
struct LeaderboardLayout final {
    static constexpr float kHomeY = 40;
    static constexpr float kHomeSize = 25;
    static constexpr float kHeaderY = 80;
    static constexpr float kHeaderHeight = 30;
    static constexpr float kHeaderShare = 0.9F;
    static constexpr float kCornerRadius = 2;
    // The tab row sits between the header and the column titles, which move down by its room.
    static constexpr float kTabsGap = 33;
    static constexpr float kTabsHeight = 24;
    static constexpr float kTabsRoom = 36;
    static constexpr float kTitlesGap = 30;
    static constexpr float kTitleHeight = 25;
    static constexpr float kAreaGap = 45;
    static constexpr float kAreaBottomMargin = 50;
    static constexpr float kRowPitch = 25;

    // A column: its left edge and width, as shares of W.
    struct Column {
        float left;
        float width;
    };
    static constexpr std::array<Column, 3> kColumns = {
        {{0.05F, 0.2F}, {0.25F, 0.45F}, {0.7F, 0.25F}}};

    LeaderboardLayout(Rect screen, float safe_top) : screen_(screen), safe_top_(safe_top) {}

    float centre_x() const { return screen_.x + screen_.width / 2; }
    Point home() const { return {centre_x(), kHomeY + safe_top_}; }
    // The header bar, its tab row and the column titles as centred rectangles.
    Rect header() const;
    Rect tabs() const;
    // Column `i` (0 rank, 1 name, 2 score) of the title row.
    Rect title(int i) const;
    // Column `i`'s centre x and width in the rows' area, whose left edge is the screen's.
    float column_centre(int i) const;
    float column_width(int i) const;
    // The scrolling area: the full screen width, from 45 below the header line (and the tabs'
    // room) to 50 above the screen's bottom.
    Rect area() const;
    // The centre line of row `k` (from 1), from the area's top.
    static float row_y(int k) { return kRowPitch * static_cast<float>(k); }

  private:
    float header_y() const { return kHeaderY + safe_top_; }

    Rect screen_;
    float safe_top_;
};

}  // namespace lumenta
