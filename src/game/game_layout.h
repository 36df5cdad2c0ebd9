#pragma once

#include "game/scoring.h"

namespace lumenta {

// Where the board and the word buttons go on a screen of W x H content units.
struct GameLayout {
    int rows = 10;
    float tile_size = 30;
    float board_left = 0;
    float board_top = 0;
    // The line the word buttons' rows are counted from.
    float button_base = 0;

    // 10 rows below a list game's top strip, list and margins (H - 205), 15 rows in a no-list
    // game (H - 95); the tile is the smaller of (W - 20) / 10 and the vertical space per row,
    // the vertical one when they are equal, rounded down to whole units. The board is centred,
    // 40 below the safe top.
    static GameLayout compute(GameKind kind, float visible_width, float visible_height,
                              float safe_top);
};

}  // namespace lumenta
