#include "game/game_layout.h"

#include <cmath>

namespace lumenta {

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
    return l;
}

}  // namespace lumenta
