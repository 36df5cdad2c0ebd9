#include "puzzle/fit_map.h"

#include <array>

namespace lumenta {

void FitMap::build(const PlacementGrid& grid, std::span<const CharTable::Id> word) {
    constexpr int kColumns = PlacementGrid::kColumns;
    const int rows = grid.rows();
    const int length = static_cast<int>(word.size());
    const auto rowCount = static_cast<std::size_t>(rows);
    const std::span<const Mask> empty = grid.emptyCells();
    // holding[i]: per row, the cells that hold the word's i-th character.
    std::array<std::span<const Mask>, kColumns> holding;
    for (std::size_t i = 0; i < word.size(); ++i) holding[i] = grid.cellsHolding(word[i]);
    const auto compatible = [&](int i, std::size_t r) {
        return static_cast<Mask>(empty[r] | holding[static_cast<std::size_t>(i)][r]);
    };

    // Start columns 1 to 11 - L leave room for the word across or diagonally.
    const auto starts = static_cast<Mask>((1U << (kColumns + 1 - length)) - 1U);
    const auto allColumns = static_cast<Mask>((1U << kColumns) - 1U);
    across_.resize(rowCount);
    down_.assign(rowCount, 0);
    diagonal_.assign(rowCount, 0);
    Mask fitting = 0;
    for (std::size_t r = 0; r < rowCount; ++r) {
        // Across: character i lies i columns to the right of the start.
        Mask mask = starts;
        for (int i = 0; i < length && mask != 0; ++i) {
            mask &= static_cast<Mask>(compatible(i, r) >> i);
        }
        across_[r] = mask;
        fitting |= mask;
    }
    const auto lastStart = static_cast<std::size_t>(rows - length + 1);
    for (std::size_t r = 0; r < lastStart; ++r) {
        // Down: character i lies i rows below the start, in the same column; diagonally it lies
        // i rows below and i columns to the right.
        Mask down = allColumns;
        Mask diagonal = starts;
        for (int i = 0; i < length && (down | diagonal) != 0; ++i) {
            const Mask cells = compatible(i, r + static_cast<std::size_t>(i));
            down &= cells;
            diagonal &= static_cast<Mask>(cells >> i);
        }
        down_[r] = down;
        diagonal_[r] = diagonal;
        fitting |= down | diagonal;
    }
    any_ = fitting != 0;
}

}  // namespace lumenta
