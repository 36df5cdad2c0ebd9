/*
 * Turns the screen's measures and the logo's size into fixed centre points for the menu, by
 * arithmetic alone.
 */
#include "shell/menu/menu_layout.h"

#include <cmath>

namespace lumenta {

MenuLayout::Kind MenuLayout::kind_for(const std::optional<SavedValue>& originalMenu) {
    if (!originalMenu) return Kind::kPlay;
    // A saved text "0" is not a number, so it leads to the grid.
    return originalMenu->is_number() && originalMenu->number() == 0 ? Kind::kPlay
                                                                    : Kind::kLanguageGrid;
}

Point MenuLayout::logo_centre(Kind kind, float cx, float screen_top, float screen_height,
                              float safe_top) {
    if (kind == Kind::kPlay) return {cx, kLogoTop + safe_top};
    return {cx, screen_top + screen_height / 4};
}

MenuLayout::Play MenuLayout::play(float cx, float logo_y, float logo_height) {
    // The logo's lower edge: centre 100 and height 70 give 135, so play lands at 175 and the next
    // rows follow 60 apart.
    const float base = logo_y + logo_height / 2;
    Play p;
    p.play = {cx, base + 40};
    p.no_list = {cx, base + 100};
    p.dailyChallenge = {cx, base + 160};
    p.languages = {cx, base + 220};
    p.play_badge = {cx - kButtonWidth / 2, p.play.y};
    p.no_list_badge = {cx - kButtonWidth / 2, p.no_list.y};
    return p;
}

MenuLayout::Grid MenuLayout::grid(float cx, float logo_y, float logo_height, float logo_width) {
    const float base = logo_y + logo_height / 2;
    Grid g;
    g.button_width = std::floor(logo_width * kGridShare);
    // A logo 250 wide gives buttons of 112 and half = 66, so the columns stand at cx - 66 and cx +
    // 66 with 20 units between them.
    const float half = std::floor(g.button_width / 2) + kGridGap;
    const float rows[] = {base + 50, base + 105, base + 160};
    for (int i = 0; i < 6; ++i) {
        g.languages[static_cast<std::size_t>(i)] = {i % 2 == 0 ? cx - half : cx + half,
                                                    rows[i / 2]};
    }
    g.dailyChallenge = {cx, base + 215};
    return g;
}

std::array<Point, 4> MenuLayout::top_row(float cx, float safe_top) {
    const float y = kTopRowY + safe_top;
    return {{{cx - 60, y}, {cx - 20, y}, {cx + 20, y}, {cx + 60, y + 1}}};
}

}  // namespace lumenta
