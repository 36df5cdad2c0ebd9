#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "puzzle/cell.h"
#include "puzzle/char_table.h"

namespace lumenta {

// The grid as the word searches read it, cut into the lines they walk.
//
// The letters come from the grid text cleaned without spaces (spaces, tabs and blank lines
// removed); `rows` and `cols` are the board's (see BoardGrid). Rows are the cleaned lines;
// column c takes, from each line from the top, its c-th character; the letter of cell
// (row, col) on a diagonal is the character at position cols * (row - 1) + col of the cleaned
// text without its line breaks. On a grid whose lines differ in length some cells have no
// letter; such a gap matches nothing, so no match spans it. Building costs time and memory in
// proportion to the text, whatever the shape of its lines.
class SearchGrid final {
  public:
    using CharId = CharTable::Id;
    static constexpr CharId kGap = CharTable::kEmpty;

    // The lines of one kind, each as a search reads it: its letters in reading order and the
    // cell of each. Kept in two flat arrays, so that a grid costs a few allocations only.
    class Lines final {
      public:
        std::size_t size() const { return starts_.size(); }
        std::span<const CharId> ids(std::size_t line) const {
            return std::span<const CharId>(ids_).subspan(starts_[line], end(line) - starts_[line]);
        }
        std::span<const Cell> cells(std::size_t line) const {
            return std::span<const Cell>(cells_).subspan(starts_[line], end(line) - starts_[line]);
        }

        void start_line() { starts_.push_back(ids_.size()); }
        void add(CharId id, Cell cell) {
            ids_.push_back(id);
            cells_.push_back(cell);
        }

      private:
        std::size_t end(std::size_t line) const {
            return line + 1 < starts_.size() ? starts_[line + 1] : ids_.size();
        }
        std::vector<CharId> ids_;
        std::vector<Cell> cells_;
        std::vector<std::size_t> starts_;
    };

    explicit SearchGrid(std::string_view rawPuzzle);

    int rows() const { return rows_; }
    int cols() const { return cols_; }

    // Rows from the top, each read left to right.
    const Lines& row_lines() const { return row_lines_; }
    // Columns from the left, each read top to bottom.
    const Lines& column_lines() const { return column_lines_; }
    // Rising diagonals from (1, 1), (2, 1), ..., (rows, 1), then (rows, 2), ..., (rows, cols),
    // each read from bottom left to top right.
    const Lines& rising_diagonals() const { return rising_; }
    // Falling diagonals from (rows, 1), (rows - 1, 1), ..., (1, 1), then (1, 2), ..., (1, cols),
    // each read from top left to bottom right.
    const Lines& falling_diagonals() const { return falling_; }

    // The characters of `word` as letters of this grid; nothing when the word is empty or holds
    // a character that no cell holds (it can then be found nowhere).
    std::optional<std::vector<CharId>> encode(std::string_view word) const;

  private:
    // The cleaned text's letters, line after line, and where each line starts in them.
    struct Text {
        std::vector<CharId> letters;
        std::vector<std::size_t> line_starts;
        std::size_t line_length(std::size_t line) const {
            const std::size_t end =
                line + 1 < line_starts.size() ? line_starts[line + 1] : letters.size();
            return end - line_starts[line];
        }
    };
    void build_rows(const Text& text);
    void build_columns(const Text& text);
    void build_diagonals(const Text& text);

    int rows_ = 0;
    int cols_ = 0;
    CharTable chars_;
    Lines row_lines_;
    Lines column_lines_;
    Lines rising_;
    Lines falling_;
};

}  // namespace lumenta
