#include "puzzle/search_grid.h"

#include <algorithm>

#include "base/utf8.h"
#include "puzzle/board_grid.h"
#include "puzzle/puzzle_text.h"

namespace lumenta {

std::size_t SearchGrid::Lines::end(std::size_t line) const {
    return line + 1 < starts_.size() ? starts_[line + 1] : ids_.size();
}

std::span<const SearchGrid::CharId> SearchGrid::Lines::ids(std::size_t line) const {
    return std::span<const CharId>(ids_).subspan(starts_[line], end(line) - starts_[line]);
}

std::span<const Cell> SearchGrid::Lines::cells(std::size_t line) const {
    return std::span<const Cell>(cells_).subspan(starts_[line], end(line) - starts_[line]);
}

SearchGrid::SearchGrid(std::string_view rawPuzzle) {
    {
        const BoardGrid board(rawPuzzle);
        rows_ = board.rows();
        cols_ = board.cols();
    }
    const auto cleaned = puzzle_text::cleanData(rawPuzzle, puzzle_text::Spaces::kRemove);
    std::vector<std::vector<CharId>> lines;
    std::vector<CharId> flat;
    if (cleaned) {
        for (const std::string_view line : puzzle_text::splitLines(*cleaned)) {
            auto& ids = lines.emplace_back();
            for (const std::string_view ch : utf8::chars(line)) ids.push_back(intern(ch));
            flat.insert(flat.end(), ids.begin(), ids.end());
        }
    }
    for (std::size_t r = 0; r < lines.size(); ++r) {
        rowLines_.startLine();
        for (std::size_t p = 0; p < lines[r].size(); ++p) {
            rowLines_.add(lines[r][p], {static_cast<int>(r + 1), static_cast<int>(p + 1)});
        }
    }
    buildColumns(lines);
    buildDiagonals(flat);
}

SearchGrid::CharId SearchGrid::intern(std::string_view character) {
    const auto it = ids_.find(character);
    if (it != ids_.end()) return it->second;
    const auto id = static_cast<CharId>(ids_.size() + 1);
    ids_.emplace(std::string(character), id);
    return id;
}

void SearchGrid::buildColumns(const std::vector<std::vector<CharId>>& lines) {
    // Each column is gathered by walking the lines once, so a ragged grid costs no more than
    // its text. A line too short for a column leaves a gap there.
    const auto columns = static_cast<std::size_t>(cols_);
    std::vector<std::vector<std::pair<CharId, int>>> gathered(columns);
    for (std::size_t r = 0; r < lines.size(); ++r) {
        const std::size_t width = std::min(lines[r].size(), columns);
        for (std::size_t c = 0; c < width; ++c) {
            auto& column = gathered[c];
            const int row = static_cast<int>(r + 1);
            if (!column.empty() && column.back().second != row - 1) column.emplace_back(kGap, 0);
            column.emplace_back(lines[r][c], row);
        }
    }
    for (std::size_t c = 0; c < columns; ++c) {
        columnLines_.startLine();
        for (const auto& [id, row] : gathered[c]) {
            columnLines_.add(id, {row, static_cast<int>(c + 1)});
        }
    }
}

SearchGrid::CharId SearchGrid::diagonalLetter(const std::vector<CharId>& flat, int cols, int row,
                                              int col) {
    const auto position =
        static_cast<std::int64_t>(cols) * (row - 1) + static_cast<std::int64_t>(col);
    return position <= static_cast<std::int64_t>(flat.size())
               ? flat[static_cast<std::size_t>(position - 1)]
               : kGap;
}

void SearchGrid::buildDiagonals(const std::vector<CharId>& flat) {
    if (rows_ < 1 || cols_ < 1) return;
    // Only the first rows of the grid can hold letters (their positions lie within the text);
    // the walks skip the rows below, whose cells would all be gaps, so that a grid of many
    // short lines and one long one costs no more than its text.
    const auto lettered =
        flat.empty() ? 0 : static_cast<int>((flat.size() - 1) / static_cast<std::size_t>(cols_)) + 1;
    const int lastRow = std::min(rows_, lettered);

    auto rising = [&](int startRow, int startCol) {
        rising_.startLine();
        const int skip = std::max(0, startRow - lastRow);
        for (int row = startRow - skip, col = startCol + skip; row >= 1 && col <= cols_;
             --row, ++col) {
            rising_.add(diagonalLetter(flat, cols_, row, col), {row, col});
        }
    };
    for (int row = 1; row <= rows_; ++row) rising(row, 1);
    for (int col = 2; col <= cols_; ++col) rising(rows_, col);

    auto falling = [&](int startRow, int startCol) {
        falling_.startLine();
        for (int row = startRow, col = startCol; row <= lastRow && col <= cols_; ++row, ++col) {
            falling_.add(diagonalLetter(flat, cols_, row, col), {row, col});
        }
    };
    for (int row = rows_; row >= 1; --row) falling(row, 1);
    for (int col = 2; col <= cols_; ++col) falling(1, col);
}

std::optional<std::vector<SearchGrid::CharId>> SearchGrid::encode(std::string_view word) const {
    if (word.empty()) return std::nullopt;
    std::vector<CharId> ids;
    for (const std::string_view ch : utf8::chars(word)) {
        const auto it = ids_.find(ch);
        if (it == ids_.end()) return std::nullopt;
        ids.push_back(it->second);
    }
    return ids;
}

}  // namespace lumenta
