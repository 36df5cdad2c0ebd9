#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "engine/display/geometry.h"
#include "services/saved_value.h"

namespace lumenta {

// Where the menu's main elements go, in content units, from the logo's centre y (L) and height
// (h) and the screen's horizontal centre. Positions are centres.
class MenuLayout final {
  public:
    // The play layout (play, no-list, daily challenge, languages) or the language grid.
    enum class Kind { kPlay, kLanguageGrid };

    static constexpr float kLogoTop = 100;
    static constexpr float kLogoSize = 60;
    static constexpr float kButtonWidth = 150;
    static constexpr float kButtonHeight = 35;
    static constexpr float kButtonRadius = 15;
    static constexpr float kBadgeRadius = 20;
    static constexpr float kGridRadius = 10;
    // The grid's buttons are this share of the logo's width, rounded down.
    static constexpr float kGridShare = 0.45F;
    static constexpr float kGridGap = 10;
    // The top row: icons of this size at y = 40 + safe top, 40 apart, centred.
    static constexpr float kTopRowY = 40;
    static constexpr float kIconSize = 25;

    struct Play {
        Point play;
        Point no_list;
        Point dailyChallenge;
        Point languages;
        // The badges sit on the left ends of play and no-list.
        Point play_badge;
        Point no_list_badge;
    };
    struct Grid {
        float button_width = 0;
        // In the order es, fr, en, pt, it, ca: rows of two, left then right.
        std::array<Point, 6> languages{};
        Point dailyChallenge;
    };

    // The play layout when "originalMenu" is absent or 0, the grid for any other value.
    static Kind kind_for(const std::optional<SavedValue>& originalMenu);
    // The logo's centre: (cx, 100 + safe top) in the play layout, (cx, top + H / 4) in the grid.
    static Point logo_centre(Kind kind, float cx, float screen_top, float screen_height,
                             float safe_top);
    static Play play(float cx, float logo_y, float logo_height);
    static Grid grid(float cx, float logo_y, float logo_height, float logo_width);
    // The four icons' centres: cup, settings, privacy, help (the last one a unit lower).
    static std::array<Point, 4> top_row(float cx, float safe_top);
};

}  // namespace lumenta
