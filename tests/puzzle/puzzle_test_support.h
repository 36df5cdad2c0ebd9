#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/utf8.h"
#include "puzzle/puzzle_text.h"

// Small helpers the puzzle tests share.
namespace lumenta::test_support {

inline std::string fixtures() {
    return LUMENTA_PUZZLE_FIXTURES;
}

// The grid of a grid text as rows of characters.
inline std::vector<std::vector<std::string>> cellsOf(std::string_view rawPuzzle) {
    std::vector<std::vector<std::string>> rows;
    for (const auto line : puzzle_text::split_lines(rawPuzzle)) {
        auto& row = rows.emplace_back();
        for (const auto ch : utf8::chars(line)) row.emplace_back(ch);
    }
    return rows;
}

// True when `word` reads, forwards or backwards, along a row, a column or a falling diagonal of
// a rectangular grid: a brute-force check that knows nothing of the searches.
inline bool liesInGrid(const std::vector<std::vector<std::string>>& grid, std::string_view word) {
    std::vector<std::string> letters;
    for (const auto ch : utf8::chars(word)) letters.emplace_back(ch);
    const int length = static_cast<int>(letters.size());
    const int rows = static_cast<int>(grid.size());
    const int cols = rows == 0 ? 0 : static_cast<int>(grid[0].size());
    const int steps[][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {1, 1}, {-1, -1}};
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            for (const auto& step : steps) {
                bool all = length > 0;
                for (int i = 0; i < length && all; ++i) {
                    const int rr = r + i * step[0];
                    const int cc = c + i * step[1];
                    all = rr >= 0 && rr < rows && cc >= 0 && cc < cols &&
                          grid[static_cast<std::size_t>(rr)][static_cast<std::size_t>(cc)] ==
                              letters[static_cast<std::size_t>(i)];
                }
                if (all) return true;
            }
        }
    }
    return false;
}

}  // namespace lumenta::test_support
