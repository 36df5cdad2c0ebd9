#pragma once

namespace lumenta {

// A cell of a puzzle grid: row 1 is the top row, column 1 the left column.
struct Cell {
    int row = 0;
    int col = 0;

    bool operator==(const Cell&) const = default;
};

}  // namespace lumenta
