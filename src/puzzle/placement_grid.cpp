/*
 * Three structures describe one grid and have to agree: the cells, a mask of empty columns for
 * each row, and a mask of held columns for each character and row. reset sizes them all, and write
 * fills cells through set, which updates the three together.
 */
#include "puzzle/placement_grid.h"

namespace lumenta {

void PlacementGrid::reset(int rows, std::size_t ids) {
    rows_ = rows < 1 ? 0 : rows;
    const auto row_count = static_cast<std::size_t>(rows_);
    cells_.assign(row_count * kColumns, CharTable::kEmpty);
    empty_.assign(row_count, static_cast<Mask>((1U << kColumns) - 1U));
    holding_.assign(ids * row_count, 0);
}

void PlacementGrid::reserve_ids(std::size_t ids) {
    const std::size_t size = ids * static_cast<std::size_t>(rows_);
    // The id is the outer index, so growing at the end leaves the masks already stored in their
    // places.
    if (holding_.size() < size) holding_.resize(size, 0);
}

void PlacementGrid::write(std::span<const CharTable::Id> word, int row, int col,
                          Direction direction) {
    for (const CharTable::Id id : word) {
        // A filled cell is left as it is, so a word crossing another shares its letter.
        if (at(row, col) == CharTable::kEmpty) set(row, col, id);
        row += row_step(direction);
        col += col_step(direction);
    }
}

void PlacementGrid::set(int row, int col, CharTable::Id id) {
    cells_[index(row, col)] = id;
    const auto r = static_cast<std::size_t>(row - 1);
    const auto bit = static_cast<Mask>(1U << (col - 1));
    empty_[r] = static_cast<Mask>(empty_[r] & ~bit);
    // With 12 rows, id 2 in row 3 has its mask at 2 * 12 + 2 = 26.
    holding_[id * static_cast<std::size_t>(rows_) + r] |= bit;
}

}  // namespace lumenta
