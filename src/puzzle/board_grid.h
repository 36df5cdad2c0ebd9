#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumenta {

// The grid as the board draws it from a puzzle's grid text: only "\r" is removed, the rows are
// the lines split at "\n" (so a final "\n" adds no row), `cols` is the length in characters of
// the longest line, and a cell past the end of a shorter line shows "#".
class BoardGrid final {
  public:
    static constexpr std::string_view kMissingLetter = "#";

    explicit BoardGrid(std::string_view rawPuzzle);

    struct Size {
        int rows = 0;
        int cols = 0;
    };
    // The rows and columns a grid text gives, without building the grid.
    static Size measure(std::string_view rawPuzzle);

    int rows() const { return static_cast<int>(lines_.size()); }
    int cols() const { return cols_; }

    // The character in (row, col), counted from 1, or "#" for a missing cell.
    // REQUIRES: 1 <= row <= rows(), 1 <= col <= cols().
    std::string_view letter(int row, int col) const;

  private:
    // Where a character lies in text_; offsets rather than views keep copies of the grid valid.
    struct Piece {
        std::size_t offset;
        std::size_t size;
    };
    std::string text_;
    std::vector<std::vector<Piece>> lines_;
    int cols_ = 0;
};

}  // namespace lumenta
