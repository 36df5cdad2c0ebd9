/*
 * Draws 30 words from a source list, lays at most 17 of them across, down or diagonally in a grid
 * ten characters wide, and fills the remaining cells with random letters. createPuzzle resets the
 * state and then offers each word to the three direction methods, which pick start cells and leave
 * checking and writing to tryAt. Row count, grid and placements are shared members, so the first
 * two must be set before any word is tried. Each choice is drawn from random_, so the order of the
 * draws decides the puzzle.
 */
#include "reference_generator.h"

#include <algorithm>

#include "base/utf8.h"

namespace lumenta::test_support {
namespace {

// The column draws below use the literals 10 and 11, which must change together with this width.
constexpr int kColumns = 10;

// Splits by UTF-8 character, not by byte, so that a letter such as "ñ" takes one cell and counts
// as one in the length checks.
std::vector<std::string> charsOf(std::string_view word) {
    std::vector<std::string> out;
    for (const auto ch : utf8::chars(word)) out.emplace_back(ch);
    return out;
}

}  // namespace

// Takes 1-based start positions and does no bounds check: the callers draw starts from which the
// whole word fits.
bool ReferenceGenerator::tryAt(const std::vector<std::string>& word, int row, int col, int rowStep,
                               int colStep) {
    // Checks every cell before writing any, so a refused word leaves the grid untouched. A cell
    // already holding the same letter is accepted, which lets words cross.
    for (std::size_t i = 0; i < word.size(); ++i) {
        const auto r = static_cast<std::size_t>(row - 1 + static_cast<int>(i) * rowStep);
        const auto c = static_cast<std::size_t>(col - 1 + static_cast<int>(i) * colStep);
        if (grid_[r][c] != "0" && grid_[r][c] != word[i]) return false;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        const auto r = static_cast<std::size_t>(row - 1 + static_cast<int>(i) * rowStep);
        const auto c = static_cast<std::size_t>(col - 1 + static_cast<int>(i) * colStep);
        grid_[r][c] = word[i];
    }
    return true;
}

// Draws the row once and tries up to three columns within it; `placed` is changed only on success.
bool ReferenceGenerator::horizontalWord(const std::vector<std::string>& word, Placement& placed) {
    const int length = static_cast<int>(word.size());
    const int row = random_.between(1, numberOfRows_);
    for (int tries = 1; tries <= 3; ++tries) {
        // For 4 letters the start lies in 1 to 7, and a word from column 7 ends in column 10.
        const int col = random_.between(1, 11 - length);
        if (tryAt(word, row, col, 0, 1)) {
            placed.row = row, placed.col = col;
            return true;
        }
    }
    return false;
}

bool ReferenceGenerator::verticalWord(const std::vector<std::string>& word, Placement& placed) {
    const int length = static_cast<int>(word.size());
    const int col = random_.between(1, 10);
    for (int tries = 1; tries <= 3; ++tries) {
        // With 10 rows and 4 letters the start lies in 1 to 7, so the last letter lands in row 10
        // at the latest.
        const int row = random_.between(1, numberOfRows_ - length + 1);
        if (tryAt(word, row, col, 1, 0)) {
            placed.row = row, placed.col = col;
            return true;
        }
    }
    return false;
}

// Gets a single try per call, where the other two directions get three, and runs down to the right
// only.
bool ReferenceGenerator::diagonalWord(const std::vector<std::string>& word, Placement& placed) {
    const int length = static_cast<int>(word.size());
    const int row = random_.between(1, numberOfRows_ - length + 1);
    const int col = random_.between(1, 11 - length);
    if (!tryAt(word, row, col, 1, 1)) return false;
    placed.row = row, placed.col = col;
    return true;
}

PuzzleRecord ReferenceGenerator::createPuzzle(const std::vector<std::string>& source,
                                              std::string_view letters, int rows) {
    numberOfRows_ = rows;
    placements_.clear();
    exhausted_ = 0;

    std::vector<std::string> candidates;
    if (!source.empty()) {
        for (int i = 0; i < 30; ++i) {
            std::string word = source[static_cast<std::size_t>(
                random_.between(1, static_cast<int>(source.size())) - 1)];
            // Lowers ASCII letters only; the bytes of multi-byte UTF-8 characters lie outside 'A'
            // to 'Z', so "É" keeps its case.
            for (char& c : word) {
                if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            }
            candidates.push_back(word);
        }
    }
    grid_.assign(static_cast<std::size_t>(rows), std::vector<std::string>(kColumns, "0"));

    int placed = 0;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        std::vector<std::string> word = charsOf(candidates[i]);
        const int length = static_cast<int>(word.size());
        // Keeps the ranges of the later position draws from being empty. Words with line breaks go
        // too, because the word list is joined with "\n".
        if (length == 0 || length > kColumns || length > rows ||
            candidates[i].find_first_of("\r\n") != std::string::npos) {
            // Rejected words are blanked, not erased, because placements refer to candidates by
            // index.
            candidates[i].clear();
            continue;
        }
        // Drawn ahead of the limit and repeat checks, so words rejected there still advance
        // random_; moving this line would change every later draw.
        const bool reversed = random_.between(1, 3) == 3;
        if (reversed) std::reverse(word.begin(), word.end());
        if (placed >= 17) {
            candidates[i].clear();
            continue;
        }
        bool repeat = false;
        for (const Placement& earlier : placements_) {
            if (candidates[earlier.candidate] == candidates[i]) repeat = true;
        }
        if (repeat) {
            candidates[i].clear();
            continue;
        }
        Placement where{i, Direction::kAcross, reversed, 0, 0};
        bool done = false;
        for (int attempt = 1; attempt <= 801 && !done; ++attempt) {
            const int direction = random_.between(1, 3);
            where.direction = static_cast<Direction>(direction);
            if (direction == 1) done = horizontalWord(word, where);
            if (direction == 2) done = verticalWord(word, where);
            if (direction == 3) done = diagonalWord(word, where);
        }
        if (done) {
            ++placed;
            placements_.push_back(where);
        } else {
            ++exhausted_;
            candidates[i].clear();
        }
    }

    // Must hold at least one character whenever a cell is still "0", since the draw below runs
    // from 1 to its size.
    const std::vector<std::string> letterSet = charsOf(letters);
    for (auto& row : grid_) {
        for (auto& cell : row) {
            if (cell == "0") {
                cell = letterSet[static_cast<std::size_t>(
                    random_.between(1, static_cast<int>(letterSet.size())) - 1)];
            }
        }
    }

    PuzzleRecord record;
    for (const auto& row : grid_) {
        for (const auto& cell : row) record.rawPuzzle += cell;
        record.rawPuzzle += "\n";
    }
    // Only placed words are left here. They are separated by "\n" with none at the end, while each
    // grid row above ends with one.
    for (const auto& candidate : candidates) {
        if (candidate.empty()) continue;
        if (!record.rawList.empty()) record.rawList += "\n";
        record.rawList += candidate;
    }
    record.rows = rows;
    record.cols = kColumns;
    return record;
}

}  // namespace lumenta::test_support
