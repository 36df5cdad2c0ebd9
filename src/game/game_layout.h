#pragma once

#include "engine/display/content_area.h"
#include "engine/display/geometry.h"
#include "game/scoring.h"

namespace lumenta {

// Where the board, its frame and the word buttons go on a screen of W x H content units.
//
// On a phone held upright the layout is the game's own: the board under the top strip, the
// list in three columns under the board. A tablet held upright keeps that order but sets the
// list in four closer columns, so the board gets the height they free. A screen wider than
// tall puts the board on the left, as large as the height allows, and the list in columns on
// the right, centred on the board's height; the top strip runs across the whole width.
struct GameLayout {
    ScreenForm form = ScreenForm::kPortrait;
    int rows = 10;
    float tile_size = 30;
    float board_left = 0;
    float board_top = 0;
    // The line the word buttons' rows are counted from: row k is centred at
    // button_base + row_spacing * k.
    float button_base = 0;
    // The frame drawn behind the board: its horizontal centre, top and size.
    float frame_centre_x = 160;
    float frame_top = 0;
    float frame_width = 310;
    float frame_height = 310;
    // The letters on the tiles and the lines over the words.
    float letter_size = 25;
    float line_width = 20;
    // The word list's area across (left edge and width), its columns and rows, and its
    // buttons' height and label size.
    float list_left = 0;
    float list_width = 320;
    int list_columns = 3;
    float row_spacing = 25;
    float button_height = 20;
    float label_size = 13;
    // The panel behind a list that stands beside the board (as high as the board's frame);
    // empty when the list has none.
    Rect list_panel{};
    // Beside the board, the list is centred on this height whatever its length; 0 when the
    // list starts at `button_base` (under the board).
    float list_centre_y = 0;

    // The line the rows of a list of `words` are counted from.
    float list_base(int words) const;

    // The layout of a phone held upright: 10 rows below a list game's top strip, list and
    // margins (H - 205), 15 rows in a no-list game (H - 95); the tile is the smaller of
    // (W - 20) / 10 and the vertical space per row, the vertical one when they are equal,
    // rounded down to whole units. The board is centred, 40 below the safe top.
    static GameLayout compute(GameKind kind, float visible_width, float visible_height,
                              float safe_top);
    // The layout for the screen's form (see ScreenForm): `compute` on a phone held upright.
    static GameLayout for_screen(GameKind kind, const ContentArea& area);

    // The most words a list holds, for the space the list is given.
    static constexpr int kMostWords = 17;
};

}  // namespace lumenta
