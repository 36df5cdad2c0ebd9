#pragma once

#include <span>
#include <vector>

#include "puzzle/char_keys.h"

namespace lumenta {

// The three ways a word is laid into the grid while a puzzle is built, with the numbers the
// generator draws for them.
enum class Direction { kAcross = 1, kDown = 2, kDiagonal = 3 };

// The grid of a puzzle under construction: `rows` rows of 10 columns, every cell empty or holding
// one character key. Rows and columns are counted from 1, row 1 at the top, column 1 at the left.
class PlacementGrid final {
public:
    static constexpr int kColumns = 10;

    // Makes a grid of `rows` rows (none when `rows` < 1) with every cell empty.
    void reset(int rows);

    int rows() const { return rows_; }

    // True when the word fits with its first character at (row, col) running in `direction`:
    // each character meets an empty cell or that very character.
    // REQUIRES: the whole word lies inside the grid.
    bool fits(std::span<const CharKeys::Key> word, int row, int col, Direction direction) const;

    // Writes the word there. REQUIRES: it fits.
    void write(std::span<const CharKeys::Key> word, int row, int col, Direction direction);

    // True when some start position that the placing rules can draw fits the word in some
    // direction. A word for which this is false can never be placed on this grid.
    bool fitsAnywhere(std::span<const CharKeys::Key> word) const;

    CharKeys::Key at(int row, int col) const { return cells_[index(row, col)]; }
    void set(int row, int col, CharKeys::Key key) { cells_[index(row, col)] = key; }

private:
    static std::size_t index(int row, int col) {
        return static_cast<std::size_t>((row - 1) * kColumns + (col - 1));
    }
    static std::size_t stride(Direction direction);

    int rows_ = 0;
    std::vector<CharKeys::Key> cells_;
};

}  // namespace lumenta
