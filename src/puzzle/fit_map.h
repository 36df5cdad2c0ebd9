#pragma once

#include <span>
#include <vector>

#include "puzzle/char_table.h"
#include "puzzle/placement_grid.h"

namespace lumenta {

// Every start cell at which one word fits the grid as it stands, in each of the three placing
// directions, among the start cells the placing rules can draw. Built once for a candidate before
// its attempts, it answers each try with a bit test and tells at once when the word can never be
// placed. Rows and columns are counted from 1.
class FitMap final {
  public:
    // Finds where `word` fits on `grid`. REQUIRES: 1 <= word.size() <= min(grid.rows(), 10).
    void build(const PlacementGrid& grid, std::span<const CharTable::Id> word);

    bool across(int row, int col) const { return bit(across_[index(row)], col); }
    bool down(int row, int col) const { return bit(down_[index(row)], col); }
    bool diagonal(int row, int col) const { return bit(diagonal_[index(row)], col); }

    // Whether any start cell fits in any direction.
    bool any() const { return any_; }

  private:
    using Mask = PlacementGrid::Mask;
    static std::size_t index(int row) { return static_cast<std::size_t>(row - 1); }
    static bool bit(Mask mask, int col) {
        return ((static_cast<unsigned>(mask) >> (col - 1)) & 1U) != 0;
    }

    // For each start row, the start columns that fit.
    std::vector<Mask> across_;
    std::vector<Mask> down_;
    std::vector<Mask> diagonal_;
    bool any_ = false;
};

}  // namespace lumenta
