#include "puzzle/placement_grid.h"

namespace lumenta {

void PlacementGrid::reset(int rows) {
    rows_ = rows < 1 ? 0 : rows;
    cells_.assign(static_cast<std::size_t>(rows_ * kColumns), CharKeys::kEmpty);
}

std::size_t PlacementGrid::stride(Direction direction) {
    switch (direction) {
        case Direction::kAcross: return 1;
        case Direction::kDown: return kColumns;
        case Direction::kDiagonal: return kColumns + 1;
    }
    return 1;
}

bool PlacementGrid::fits(std::span<const CharKeys::Key> word, int row, int col,
                         Direction direction) const {
    const std::size_t step = stride(direction);
    std::size_t cell = index(row, col);
    for (const CharKeys::Key key : word) {
        const CharKeys::Key held = cells_[cell];
        if (held != CharKeys::kEmpty && held != key) return false;
        cell += step;
    }
    return true;
}

void PlacementGrid::write(std::span<const CharKeys::Key> word, int row, int col,
                          Direction direction) {
    const std::size_t step = stride(direction);
    std::size_t cell = index(row, col);
    for (const CharKeys::Key key : word) {
        cells_[cell] = key;
        cell += step;
    }
}

bool PlacementGrid::fitsAnywhere(std::span<const CharKeys::Key> word) const {
    const int length = static_cast<int>(word.size());
    const int lastStartCol = kColumns + 1 - length;
    const int lastStartRow = rows_ - length + 1;
    for (int row = 1; row <= rows_; ++row) {
        for (int col = 1; col <= lastStartCol; ++col) {
            if (fits(word, row, col, Direction::kAcross)) return true;
        }
    }
    for (int col = 1; col <= kColumns; ++col) {
        for (int row = 1; row <= lastStartRow; ++row) {
            if (fits(word, row, col, Direction::kDown)) return true;
        }
    }
    for (int row = 1; row <= lastStartRow; ++row) {
        for (int col = 1; col <= lastStartCol; ++col) {
            if (fits(word, row, col, Direction::kDiagonal)) return true;
        }
    }
    return false;
}

}  // namespace lumenta
