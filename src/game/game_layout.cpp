#include "game/game_layout.h"

#include <algorithm>
#include <cmath>

namespace lumenta {
namespace {

// The top strip's height, as the strip draws it.
constexpr float kStripHeight = 40;
// The board's letters and lines on a phone, and the tile they were made for.
constexpr float kBaseLetterSize = 25;
constexpr float kBaseLineWidth = 20;
constexpr float kBaseTile = 30;

int rows_for(int words, int columns) {
    return (words + columns - 1) / columns;
}

// Letters and lines keep their share of the tile a phone gives them.
void scale_marks(GameLayout& l) {
    const float grow = l.tile_size / kBaseTile;
    l.letter_size = std::round(kBaseLetterSize * grow);
    l.line_width = std::round(kBaseLineWidth * grow);
}

// A tablet held upright: the phone's order, the list in four closer columns.
GameLayout tablet(float w, float h, float safe_top) {
    constexpr int kColumns = 4;
    constexpr float kSpacing = 24;
    constexpr float kFirstRowBelowFrame = 20;  // from the frame's bottom to the first row's centre
    constexpr float kBottomMargin = 8;
    constexpr float kBelowStrip = 8;
    constexpr float kFramePad = 5;
    constexpr float kSideMargin = 8;
    GameLayout l = GameLayout::compute(GameKind::kWithList, w, h, safe_top);
    l.form = ScreenForm::kTablet;
    // The frame pads the board on every side here, clear of the strip.
    l.board_top += kBelowStrip;
    const float last_row =
        kSpacing * static_cast<float>(rows_for(GameLayout::kMostWords, kColumns) - 1);
    // Board top, 10 rows, the frame's 10, the gap, the rows, half a button and the margin.
    const float vertical = (h - l.board_top - 10 - kFirstRowBelowFrame - last_row -
                            l.button_height / 2 - kBottomMargin) /
                           10.0F;
    const float horizontal = (w - 20.0F) / 10.0F;
    l.tile_size = std::max(l.tile_size, std::floor(std::min(vertical, horizontal)));
    l.board_left = (w - 10.0F * l.tile_size) / 2.0F;
    l.frame_width = 10 * l.tile_size + 2 * kFramePad;
    l.frame_height = 10 * l.tile_size + 2 * kFramePad;
    l.frame_top = l.board_top - kFramePad;
    const float frame_bottom = l.frame_top + l.frame_height;
    l.list_left = kSideMargin;
    l.list_width = w - 2 * kSideMargin;
    l.list_columns = kColumns;
    l.row_spacing = kSpacing;
    // Four columns leave a long word less room: its label one size smaller.
    l.label_size = 12;
    l.button_base = frame_bottom + kFirstRowBelowFrame - kSpacing;
    scale_marks(l);
    return l;
}

// Wider than tall: the board on the left, the list in columns on the right.
GameLayout landscape(GameKind kind, float w, float h, float safe_top) {
    constexpr float kMargin = 16;
    constexpr float kBelowStrip = 12;
    constexpr float kFramePad = 5;
    constexpr float kListGap = 16;
    constexpr float kPanelPad = 8;
    constexpr float kLeastListWidth = 220;
    constexpr float kLeastColumnWidth = 100;
    // Three columns of buttons a little wider than a phone's; on a wider screen the board and
    // the panel stand together in the middle rather than the buttons stretching.
    constexpr float kMostPanelWidth = 440;
    GameLayout l;
    l.form = ScreenForm::kLandscape;
    const bool no_list = kind == GameKind::kNoList;
    l.rows = no_list ? 15 : 10;
    const auto rows = static_cast<float>(l.rows);
    l.board_top = safe_top + kStripHeight + kBelowStrip;
    const float vertical = (h - kMargin - kFramePad - l.board_top) / rows;
    const float room = no_list ? w - 2 * (kMargin + kFramePad)
                               : w - 2 * kMargin - 2 * kFramePad - kListGap - kLeastListWidth;
    l.tile_size = std::max(1.0F, std::floor(std::min(vertical, room / 10.0F)));
    const float board_width = 10 * l.tile_size;
    // A board that the width holds back stands in the middle of the height it leaves.
    const float spare = h - kMargin - kFramePad - l.board_top - rows * l.tile_size;
    if (spare > 0) l.board_top += std::floor(spare / 2);
    l.board_left = no_list ? (w - board_width) / 2 : kMargin + kFramePad;
    l.frame_centre_x = l.board_left + board_width / 2;
    l.frame_top = l.board_top - kFramePad;
    l.frame_width = board_width + 2 * kFramePad;
    l.frame_height = rows * l.tile_size + 2 * kFramePad;
    scale_marks(l);
    if (no_list) return l;

    float panel_left = l.board_left + board_width + kFramePad + kListGap;
    const float extra = w - kMargin - panel_left - kMostPanelWidth;
    if (extra > 0) {
        const float shift = std::floor(extra / 2);
        l.board_left += shift;
        l.frame_centre_x += shift;
        panel_left += shift;
    }
    l.list_panel = {panel_left, l.frame_top, std::min(w - kMargin - panel_left, kMostPanelWidth),
                    l.frame_height};
    l.list_left = panel_left + kPanelPad;
    l.list_width = l.list_panel.width - 2 * kPanelPad;
    l.list_columns = std::clamp(static_cast<int>(l.list_width / kLeastColumnWidth), 1, 3);
    l.button_height = 26;
    l.label_size = 15;
    // The rows as close as they fit over the board's height, never closer than a phone's.
    const int list_rows = rows_for(GameLayout::kMostWords, l.list_columns);
    const float span = l.frame_height - l.button_height;
    l.row_spacing = std::clamp(span / static_cast<float>(std::max(1, list_rows - 1)), 25.0F, 36.0F);
    l.list_centre_y = l.frame_top + l.frame_height / 2;
    l.button_base = l.list_base(GameLayout::kMostWords);
    return l;
}

}  // namespace

GameLayout GameLayout::compute(GameKind kind, float visible_width, float visible_height,
                               float safe_top) {
    const float w = visible_width;
    const float h = visible_height;
    GameLayout l;
    const bool no_list = kind == GameKind::kNoList;
    l.rows = no_list ? 15 : 10;
    const float vertical = (h - (no_list ? 95.0F : 205.0F)) / static_cast<float>(l.rows);
    const float horizontal = (w - 20.0F) / 10.0F;
    // The board draws whole-number tiles. Rounding down here, rather than letting the board
    // round up, keeps the grid inside the space it was measured for and centred on screens
    // whose visible width is a hair over a whole number (320.06 on a 720 x 1280 phone).
    l.tile_size = std::floor(horizontal < vertical ? horizontal : vertical);
    l.board_left = (w - 10.0F * l.tile_size) / 2.0F;
    l.board_top = 40.0F + safe_top;
    l.button_base = l.tile_size * static_cast<float>(l.rows) + 45.0F + safe_top;
    l.frame_centre_x = std::floor(w / 2);
    l.frame_top = l.board_top;
    l.frame_width = 10 * l.tile_size + 10;
    l.frame_height = no_list ? 15 * l.tile_size : 10 * l.tile_size + 10;
    l.list_width = w;
    return l;
}

float GameLayout::list_base(int words) const {
    if (list_centre_y <= 0) return button_base;
    const int list_rows = std::max(1, rows_for(std::max(1, words), std::max(1, list_columns)));
    const float block = row_spacing * static_cast<float>(list_rows - 1);
    return list_centre_y - block / 2 - row_spacing;
}

GameLayout GameLayout::for_screen(GameKind kind, const ContentArea& area) {
    const float w = area.visible_width;
    const float h = area.visible_height;
    switch (area.form()) {
        case ScreenForm::kPortrait:
            break;
        case ScreenForm::kTablet:
            if (kind == GameKind::kWithList) return tablet(w, h, area.safe_top);
            break;
        case ScreenForm::kLandscape:
            return landscape(kind, w, h, area.safe_top);
    }
    GameLayout l = compute(kind, w, h, area.safe_top);
    l.form = area.form();
    return l;
}

}  // namespace lumenta
