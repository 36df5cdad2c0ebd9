#include "puzzle/board_layout.h"

#include <cmath>
#include <cstdlib>

namespace lumenta {
namespace {

// The indices (from 1) of the tiles along one axis whose span [centre - size / 2, centre +
// size / 2] holds `v`: none, one, or two when `v` lies on the edge they share.
struct Span {
    int first = 0;
    int count = 0;
};

Span tiles_along(float v, int size, int tiles) {
    if (size <= 0 || tiles <= 0) return {};
    // Tile i covers [offset + (i - 1) * size, offset + i * size]; the offset is half a unit
    // for odd sizes, since the centres lie on whole numbers.
    const int half_rounded_up = (size + 1) / 2;
    const float offset = static_cast<float>(half_rounded_up) - static_cast<float>(size) / 2.0F;
    const float t = (v - offset) / static_cast<float>(size);
    if (t < 0 || t > static_cast<float>(tiles)) return {};
    const float whole = std::floor(t);
    const int index = static_cast<int>(whole) + 1;
    if (t == whole) {
        // On an edge: the tile before it and the tile after it, where they exist.
        const int lo = index - 1 >= 1 ? index - 1 : index;
        const int hi = index <= tiles ? index : index - 1;
        return {lo, hi - lo + 1};
    }
    return {index, 1};
}

}  // namespace

BoardPoint BoardLayout::centre(Cell cell) const {
    // Whole numbers: a tile's centre is its first unit plus half its size rounded up.
    const int x = (tileWidth_ + 1) / 2 + (cell.col - 1) * tileWidth_;
    const int y = (tileHeight_ + 1) / 2 + (cell.row - 1) * tileHeight_;
    return {static_cast<float>(x), static_cast<float>(y)};
}

std::optional<Cell> BoardLayout::end_tile(BoardPoint point, Cell start) const {
    const Span rows = tiles_along(point.y, tileHeight_, rows_);
    const Span cols = tiles_along(point.x, tileWidth_, cols_);
    for (int r = rows.first; r < rows.first + rows.count; ++r) {
        for (int c = cols.first; c < cols.first + cols.count; ++c) {
            if (Cell{r, c} != start) return Cell{r, c};
        }
    }
    return std::nullopt;
}

bool BoardLayout::lines_up(Cell a, Cell b) {
    const int dr = std::abs(a.row - b.row);
    const int dc = std::abs(a.col - b.col);
    return dr == 0 || dc == 0 || dr == dc;
}

}  // namespace lumenta
