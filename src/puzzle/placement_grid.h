#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "puzzle/char_table.h"

namespace lumenta {

// The three ways a word is laid into the grid while a puzzle is built, with the numbers the
// generator draws for them.
enum class Direction { kAcross = 1, kDown = 2, kDiagonal = 3 };

// The grid of a puzzle under construction: `rows` rows of 10 columns, every cell empty or holding
// one character id. Rows and columns are counted from 1, row 1 at the top, column 1 at the left.
// Beside the cells it keeps, for each row, a bit mask of its empty cells and of the cells holding
// each character, so that where a character can go in a row is known in one step.
class PlacementGrid final {
  public:
    static constexpr int kColumns = 10;
    using Mask = std::uint16_t;  // bit c - 1 stands for column c

    // Makes a grid of `rows` rows (none when `rows` < 1) with every cell empty, for characters
    // with ids below `ids`.
    void reset(int rows, std::size_t ids);

    // Makes room for characters with ids below `ids`.
    void reserve_ids(std::size_t ids);

    int rows() const { return rows_; }

    // Writes the word there. REQUIRES: it fits.
    void write(std::span<const CharTable::Id> word, int row, int col, Direction direction);

    CharTable::Id at(int row, int col) const { return cells_[index(row, col)]; }

    // Puts a character into an empty cell.
    void set(int row, int col, CharTable::Id id);

    // Per row from the top, the columns that are empty.
    std::span<const Mask> empty_cells() const { return empty_; }
    // Per row from the top, the columns that hold character `id`.
    std::span<const Mask> cells_holding(CharTable::Id id) const {
        return std::span<const Mask>(holding_).subspan(id * static_cast<std::size_t>(rows_),
                                                       static_cast<std::size_t>(rows_));
    }

  private:
    static std::size_t index(int row, int col) {
        const int offset = (row - 1) * kColumns + (col - 1);
        return static_cast<std::size_t>(offset);
    }
    static int row_step(Direction direction) { return direction == Direction::kAcross ? 0 : 1; }
    static int col_step(Direction direction) { return direction == Direction::kDown ? 0 : 1; }

    int rows_ = 0;
    std::vector<CharTable::Id> cells_;
    std::vector<Mask> empty_;    // per row
    std::vector<Mask> holding_;  // per character id, then per row
};

}  // namespace lumenta
