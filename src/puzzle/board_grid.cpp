/*
 * Cuts a grid text into characters by row and looks them up by cell. The constructor stores byte
 * offsets into its own cleaned copy of the text, and letter turns them back into views of that
 * copy. measure repeats the cleaning and splitting but keeps only the counts.
 */
#include "puzzle/board_grid.h"

#include <algorithm>

#include "base/utf8.h"
#include "puzzle/puzzle_text.h"

namespace lumenta {

BoardGrid::BoardGrid(std::string_view rawPuzzle)
    : text_(puzzle_text::without_carriage_returns(rawPuzzle)) {
    for (const std::string_view line : puzzle_text::split_lines(text_)) {
        auto& pieces = lines_.emplace_back();
        for (const std::string_view ch : utf8::chars(line)) {
            // A two-byte character that starts at byte 3 of text_ is stored as {3, 2}.
            pieces.push_back({static_cast<std::size_t>(ch.data() - text_.data()), ch.size()});
        }
        cols_ = std::max(cols_, static_cast<int>(pieces.size()));
    }
}

BoardGrid::Size BoardGrid::measure(std::string_view rawPuzzle) {
    const std::string text = puzzle_text::without_carriage_returns(rawPuzzle);
    Size size;
    for (const std::string_view line : puzzle_text::split_lines(text)) {
        ++size.rows;
        size.cols = std::max(size.cols, static_cast<int>(utf8::length(line)));
    }
    return size;
}

std::string_view BoardGrid::letter(int row, int col) const {
    const auto& line = lines_[static_cast<std::size_t>(row - 1)];
    const auto index = static_cast<std::size_t>(col - 1);
    if (index >= line.size()) return kMissingLetter;
    return std::string_view(text_).substr(line[index].offset, line[index].size);
}

}  // namespace lumenta
