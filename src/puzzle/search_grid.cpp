/*
 * Breaks a grid text into lines of character ids along four directions: rows, columns, rising and
 * falling diagonals. The constructor measures the grid, gives each character an id and then builds
 * the four sets, each letter stored with its row and column. Rows and columns follow the lines of
 * the text as they are, while the diagonals treat the letters as one run cut into rows of cols_
 * letters. Words are translated with the same table, so a search can compare ids instead of UTF-8
 * text.
 */
#include "puzzle/search_grid.h"

#include <algorithm>
#include <cstdint>

#include "base/utf8.h"
#include "puzzle/board_grid.h"
#include "puzzle/puzzle_text.h"

namespace lumenta {

SearchGrid::SearchGrid(std::string_view rawPuzzle) {
    const BoardGrid::Size size = BoardGrid::measure(rawPuzzle);
    rows_ = size.rows;
    cols_ = size.cols;
    Text text;
    if (const auto cleaned = puzzle_text::cleanData(rawPuzzle, puzzle_text::Spaces::kRemove)) {
        text.letters.reserve(cleaned->size());
        for (const std::string_view line : puzzle_text::split_lines(*cleaned)) {
            // The index of the line's first letter, counted in characters and not in bytes; the
            // row and column builders find their letters through it.
            text.line_starts.push_back(text.letters.size());
            for (std::size_t pos = 0; pos < line.size();) {
                // A character may take several bytes, so the position moves on by its size and
                // never stops inside one.
                const std::size_t bytes = utf8::char_size(line, pos);
                text.letters.push_back(chars_.intern(line.substr(pos, bytes)));
                pos += bytes;
            }
        }
    }
    build_rows(text);
    build_columns(text);
    build_diagonals(text);
}

void SearchGrid::build_rows(const Text& text) {
    for (std::size_t line = 0; line < text.line_starts.size(); ++line) {
        row_lines_.start_line();
        const std::size_t start = text.line_starts[line];
        for (std::size_t p = 0; p < text.line_length(line); ++p) {
            row_lines_.add(text.letters[start + p],
                           {static_cast<int>(line + 1), static_cast<int>(p + 1)});
        }
    }
}

void SearchGrid::build_columns(const Text& text) {
    // The letters are sorted into their columns by counting, keeping the order of the lines, so
    // that a ragged grid costs no more than its text. A line too short for a column leaves a gap
    // there.
    const auto columns = static_cast<std::size_t>(cols_);
    // Each count is stored one place to the right, so that the running sum turns it into the start
    // of the next column. For the lines "abc" and "d" with 3 columns the counts are 0, 2, 1, 1 and
    // the sums 0, 2, 3, 4: column 1 takes entries 0 and 1, column 2 entry 2, column 3 entry 3.
    std::vector<std::size_t> first_of_column(columns + 1, 0);
    for (std::size_t line = 0; line < text.line_starts.size(); ++line) {
        const std::size_t width = std::min(text.line_length(line), columns);
        for (std::size_t c = 0; c < width; ++c) ++first_of_column[c + 1];
    }
    for (std::size_t c = 0; c < columns; ++c) first_of_column[c + 1] += first_of_column[c];
    struct Entry {
        CharId id;
        int row;
    };
    std::vector<Entry> sorted(first_of_column[columns]);
    // A separate copy moves forward as letters are placed, because first_of_column is still needed
    // afterwards for the bounds of each column.
    std::vector<std::size_t> next(first_of_column.begin(), first_of_column.end() - 1);
    // Going through the lines from the top leaves the rows in each column in rising order, which
    // the gap test below depends on.
    for (std::size_t line = 0; line < text.line_starts.size(); ++line) {
        const std::size_t width = std::min(text.line_length(line), columns);
        for (std::size_t c = 0; c < width; ++c) {
            sorted[next[c]++] = {text.letters[text.line_starts[line] + c],
                                 static_cast<int>(line + 1)};
        }
    }
    for (std::size_t c = 0; c < columns; ++c) {
        column_lines_.start_line();
        const int col = static_cast<int>(c + 1);
        for (std::size_t i = first_of_column[c]; i < first_of_column[c + 1]; ++i) {
            // One gap stands for any number of missing rows, so letters in rows 1 and 4 are not
            // taken for neighbours. It carries row 0, which is no row of the grid.
            if (i > first_of_column[c] && sorted[i - 1].row != sorted[i].row - 1) {
                column_lines_.add(kGap, {0, col});
            }
            column_lines_.add(sorted[i].id, {sorted[i].row, col});
        }
    }
}

void SearchGrid::build_diagonals(const Text& text) {
    // Beyond skipping an empty grid, this keeps cols_ from being 0 in the division below.
    if (rows_ < 1 || cols_ < 1) return;
    const std::vector<CharId>& flat = text.letters;
    const auto letter_at = [&](int row, int col) {
        // Counted from 1 through the run of letters: with 4 columns, row 2, column 3 is position
        // 7, held at index 6. The product is taken in 64 bits because rows times columns can pass
        // the range of int. Positions after the last letter are gaps.
        const auto position =
            static_cast<std::int64_t>(cols_) * (row - 1) + static_cast<std::int64_t>(col);
        return position <= static_cast<std::int64_t>(flat.size())
                   ? flat[static_cast<std::size_t>(position - 1)]
                   : kGap;
    };
    // Only the first rows of the grid can hold letters (their positions lie within the text);
    // the walks skip the rows below, whose cells would all be gaps, so that a grid of many
    // short lines and one long one costs no more than its text.
    const int lettered =
        flat.empty() ? 0
                     : static_cast<int>((flat.size() - 1) / static_cast<std::size_t>(cols_)) + 1;
    // Seven letters in 3 columns reach into row 6 / 3 + 1 = 3, so the walks touch no row below the
    // third.
    const int last_row = std::min(rows_, lettered);

    const auto rising = [&](int start_row, int start_col) {
        rising_.start_line();
        // A walk starting below the last lettered row moves up and right at once to where it
        // enters that row: from row 9, column 1 with last_row 3 it skips 6 steps to row 3, column
        // 7.
        const int skip = std::max(0, start_row - last_row);
        for (int row = start_row - skip, col = start_col + skip; row >= 1 && col <= cols_;
             --row, ++col) {
            rising_.add(letter_at(row, col), {row, col});
        }
    };
    // Starts run down the left column and then along the bottom row. The second loop begins at
    // column 2 because the bottom left corner has had its line, so no diagonal is walked twice.
    for (int row = 1; row <= rows_; ++row) rising(row, 1);
    for (int col = 2; col <= cols_; ++col) rising(rows_, col);

    const auto falling = [&](int start_row, int start_col) {
        falling_.start_line();
        // Going down needs no skip: the walk ends at last_row, and one that starts below it leaves
        // an empty line.
        for (int row = start_row, col = start_col; row <= last_row && col <= cols_; ++row, ++col) {
            falling_.add(letter_at(row, col), {row, col});
        }
    };
    // Starts run up the left column and then along the top row, again from column 2 so that the
    // corner is not repeated.
    for (int row = rows_; row >= 1; --row) falling(row, 1);
    for (int col = 2; col <= cols_; ++col) falling(1, col);
}

// Nothing is returned for an empty word or for one with a character the grid does not contain, as
// such a word cannot be found in it. A returned word therefore never holds kGap, so no gap in a
// line can match one of its letters.
std::optional<std::vector<SearchGrid::CharId>> SearchGrid::encode(std::string_view word) const {
    if (word.empty()) return std::nullopt;
    std::vector<CharId> ids;
    for (std::size_t pos = 0; pos < word.size();) {
        const std::size_t bytes = utf8::char_size(word, pos);
        const CharId id = chars_.find(word.substr(pos, bytes));
        if (id == kGap) return std::nullopt;
        ids.push_back(id);
        pos += bytes;
    }
    return ids;
}

}  // namespace lumenta
