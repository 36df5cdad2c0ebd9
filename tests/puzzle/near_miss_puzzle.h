#pragma once

#include <algorithm>
#include <string>
#include <utility>

namespace lumenta::test_support {

// The hardest puzzle the verify command takes: `rows` rows of `cols` letters "a", and `words`
// near misses, each `length` - 1 letters "a" then a "b", so that every place of every line
// matches all but the last letter. Returned as the grid and the list.
inline std::pair<std::string, std::string> nearMissPuzzle(int rows, int cols, int words,
                                                          int length) {
    std::string grid;
    grid.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols + 1));
    for (int r = 0; r < rows; ++r) grid += std::string(static_cast<std::size_t>(cols), 'a') + "\n";
    std::string list;
    for (int w = 0; w < words; ++w) {
        // Lengths vary a little so that the words are not all the same.
        const int n = std::max(2, length - w % 7);
        list += std::string(static_cast<std::size_t>(n - 1), 'a') + "b\n";
    }
    return {grid, list};
}

}  // namespace lumenta::test_support
