// The verification and the reveal on arbitrary grid and list texts, invalid UTF-8 included. The
// input is the grid text, a zero byte, then the list text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "puzzle/board_grid.h"
#include "puzzle/verification.h"
#include "puzzle/word_search.h"

using namespace lumenta;

namespace {

// Cells count from 1, so row 0 or column 0 is outside, and a grid with no rows or no columns holds
// no cell at all.
bool inGrid(const Cell& cell, int rows, int cols) {
    return cell.row >= 1 && cell.row <= rows && cell.col >= 1 && cell.col <= cols;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // Only the first zero byte splits the input; later ones stay in the list text. Without one,
    // split is npos, the grid takes the whole input and the list is empty.
    const std::size_t split = input.find('\0');
    const std::string_view grid = input.substr(0, split);
    const std::string_view list =
        split == std::string_view::npos ? std::string_view{} : input.substr(split + 1);

    const Verification result = solvePuzzle(grid, list);
    int found = 0;
    for (const WordRecord& rec : result.records) found += rec.found ? 1 : 0;
    const SearchCounters& n = result.counters;
    // A found word must be counted under exactly one direction, or the three counters would not
    // add up to the found records.
    FUZZ_CHECK(n.inRows + n.inCols + n.inDiagonals == found);
    FUZZ_CHECK(result.marks.size() == static_cast<std::size_t>(found));
    for (const WordMark& mark : result.marks) {
        FUZZ_CHECK(inGrid(mark.start, result.rows, result.cols));
        FUZZ_CHECK(inGrid(mark.end, result.rows, result.cols));
    }
    const std::size_t missing = result.records.size() - static_cast<std::size_t>(found);
    // A full solution reports three lines, otherwise there is one for each missing word: five
    // records with three found must give two lines.
    FUZZ_CHECK(result.lines.size() == (result.all_found() ? 3 : missing));
    FUZZ_CHECK(result.all_found() || result.difficulty == 0.0);

    // One search object serves every word, so a look-up must not disturb the ones after it, and
    // each must agree with what solvePuzzle found.
    WordSearch search(grid);
    for (const WordRecord& rec : result.records) {
        const auto mark = search.solveWord(rec.word);
        FUZZ_CHECK(mark.has_value() == rec.found);
    }

    const BoardGrid board(grid);
    FUZZ_CHECK(board.rows() == result.rows && board.cols() == result.cols);
    // The cell count is worked out in long, and grids above 10000 cells skip the letter-by-letter
    // pass, which bounds the time of a run.
    if (static_cast<long>(board.rows()) * board.cols() <= 10000) {
        for (int r = 1; r <= board.rows(); ++r) {
            for (int c = 1; c <= board.cols(); ++c) FUZZ_CHECK(!board.letter(r, c).empty());
        }
    }
    return 0;
}
