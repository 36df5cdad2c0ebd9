#pragma once

#include <optional>

#include "puzzle/cell.h"

namespace lumenta {

// A point in the board's own coordinates: (0, 0) is the grid's top left corner.
struct BoardPoint {
    float x = 0;
    float y = 0;

    bool operator==(const BoardPoint&) const = default;
};

// Where the tiles of a board lie: tile (row, col) is centred at
// (ceil(tileWidth / 2) + (col - 1) * tileWidth, ceil(tileHeight / 2) + (row - 1) * tileHeight)
// and covers tileWidth x tileHeight around that centre. Tiles count from 1.
class BoardLayout final {
  public:
    BoardLayout() = default;
    BoardLayout(int rows, int cols, int tileWidth, int tileHeight)
        : rows_(rows), cols_(cols), tileWidth_(tileWidth), tileHeight_(tileHeight) {}

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    int tileWidth() const { return tileWidth_; }
    int tileHeight() const { return tileHeight_; }

    BoardPoint centre(Cell cell) const;

    // The tile where a drag that began on `start` ends when the finger leaves at `point`: a
    // tile other than `start` whose bounds contain the point, edges included (on an edge shared
    // by two such tiles either is taken). Nothing when the point lies outside the grid or on
    // `start` alone.
    std::optional<Cell> end_tile(BoardPoint point, Cell start) const;

    // True when `b` lies in `a`'s row, column or one of its two diagonals (equal row and column
    // distances); a cell lines up with itself.
    static bool lines_up(Cell a, Cell b);

  private:
    int rows_ = 0;
    int cols_ = 0;
    int tileWidth_ = 0;
    int tileHeight_ = 0;
};

}  // namespace lumenta
