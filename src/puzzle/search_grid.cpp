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
        for (const std::string_view line : puzzle_text::splitLines(*cleaned)) {
            text.lineStarts.push_back(text.letters.size());
            for (std::size_t pos = 0; pos < line.size();) {
                const std::size_t bytes = utf8::charSize(line, pos);
                text.letters.push_back(chars_.intern(line.substr(pos, bytes)));
                pos += bytes;
            }
        }
    }
    buildRows(text);
    buildColumns(text);
    buildDiagonals(text);
}

void SearchGrid::buildRows(const Text& text) {
    for (std::size_t line = 0; line < text.lineStarts.size(); ++line) {
        rowLines_.startLine();
        const std::size_t start = text.lineStarts[line];
        for (std::size_t p = 0; p < text.lineLength(line); ++p) {
            rowLines_.add(text.letters[start + p],
                          {static_cast<int>(line + 1), static_cast<int>(p + 1)});
        }
    }
}

void SearchGrid::buildColumns(const Text& text) {
    // The letters are sorted into their columns by counting, keeping the order of the lines, so
    // that a ragged grid costs no more than its text. A line too short for a column leaves a gap
    // there.
    const auto columns = static_cast<std::size_t>(cols_);
    std::vector<std::size_t> firstOfColumn(columns + 1, 0);
    for (std::size_t line = 0; line < text.lineStarts.size(); ++line) {
        const std::size_t width = std::min(text.lineLength(line), columns);
        for (std::size_t c = 0; c < width; ++c) ++firstOfColumn[c + 1];
    }
    for (std::size_t c = 0; c < columns; ++c) firstOfColumn[c + 1] += firstOfColumn[c];
    struct Entry {
        CharId id;
        int row;
    };
    std::vector<Entry> sorted(firstOfColumn[columns]);
    std::vector<std::size_t> next(firstOfColumn.begin(), firstOfColumn.end() - 1);
    for (std::size_t line = 0; line < text.lineStarts.size(); ++line) {
        const std::size_t width = std::min(text.lineLength(line), columns);
        for (std::size_t c = 0; c < width; ++c) {
            sorted[next[c]++] = {text.letters[text.lineStarts[line] + c],
                                 static_cast<int>(line + 1)};
        }
    }
    for (std::size_t c = 0; c < columns; ++c) {
        columnLines_.startLine();
        const int col = static_cast<int>(c + 1);
        for (std::size_t i = firstOfColumn[c]; i < firstOfColumn[c + 1]; ++i) {
            if (i > firstOfColumn[c] && sorted[i - 1].row != sorted[i].row - 1) {
                columnLines_.add(kGap, {0, col});
            }
            columnLines_.add(sorted[i].id, {sorted[i].row, col});
        }
    }
}

void SearchGrid::buildDiagonals(const Text& text) {
    if (rows_ < 1 || cols_ < 1) return;
    const std::vector<CharId>& flat = text.letters;
    const auto letterAt = [&](int row, int col) {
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
    const int lastRow = std::min(rows_, lettered);

    const auto rising = [&](int startRow, int startCol) {
        rising_.startLine();
        const int skip = std::max(0, startRow - lastRow);
        for (int row = startRow - skip, col = startCol + skip; row >= 1 && col <= cols_;
             --row, ++col) {
            rising_.add(letterAt(row, col), {row, col});
        }
    };
    for (int row = 1; row <= rows_; ++row) rising(row, 1);
    for (int col = 2; col <= cols_; ++col) rising(rows_, col);

    const auto falling = [&](int startRow, int startCol) {
        falling_.startLine();
        for (int row = startRow, col = startCol; row <= lastRow && col <= cols_; ++row, ++col) {
            falling_.add(letterAt(row, col), {row, col});
        }
    };
    for (int row = rows_; row >= 1; --row) falling(row, 1);
    for (int col = 2; col <= cols_; ++col) falling(1, col);
}

std::optional<std::vector<SearchGrid::CharId>> SearchGrid::encode(std::string_view word) const {
    if (word.empty()) return std::nullopt;
    std::vector<CharId> ids;
    for (std::size_t pos = 0; pos < word.size();) {
        const std::size_t bytes = utf8::charSize(word, pos);
        const CharId id = chars_.find(word.substr(pos, bytes));
        if (id == kGap) return std::nullopt;
        ids.push_back(id);
        pos += bytes;
    }
    return ids;
}

}  // namespace lumenta
