#include "puzzle/fit_map.h"

#include <array>

namespace lumenta {

void FitMap::build(const PlacementGrid& grid, std::span<const CharTable::Id> word) {
    constexpr int kColumns = PlacementGrid::kColumns;
    const int rows = grid.rows();
    const int length = static_cast<int>(word.size());
    const auto row_count = static_cast<std::size_t>(rows);
    const std::span<const Mask> empty = grid.empty_cells();
    // holding[i]: per row, the cells that hold the word's i-th character.
    std::array<std::span<const Mask>, kColumns> holding;
    for (std::size_t i = 0; i < word.size(); ++i) holding[i] = grid.cells_holding(word[i]);
    const auto compatible = [&](int i, std::size_t r) {
        return static_cast<Mask>(empty[r] | holding[static_cast<std::size_t>(i)][r]);
    };

    // Start columns 1 to 11 - L leave room for the word across or diagonally.
    const auto starts = static_cast<Mask>((1U << (kColumns + 1 - length)) - 1U);
    const auto all_columns = static_cast<Mask>((1U << kColumns) - 1U);
    across_.resize(row_count);
    down_.assign(row_count, 0);
    diagonal_.assign(row_count, 0);
    Mask fitting = 0;
    for (std::size_t r = 0; r < row_count; ++r) {
        // Across: character i lies i columns to the right of the start.
        Mask mask = starts;
        for (int i = 0; i < length && mask != 0; ++i) {
            mask &= static_cast<Mask>(compatible(i, r) >> i);
        }
        across_[r] = mask;
        fitting |= mask;
    }
    const int start_rows = rows - length + 1;
    const auto last_start = static_cast<std::size_t>(start_rows);
    for (std::size_t r = 0; r < last_start; ++r) {
        // Down: character i lies i rows below the start, in the same column; diagonally it lies
        // i rows below and i columns to the right.
        Mask down = all_columns;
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
