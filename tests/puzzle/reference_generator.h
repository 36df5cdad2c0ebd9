#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/random.h"
#include "puzzle/generator.h"
#include "puzzle/puzzle_record.h"

namespace lumenta::test_support {

// A plain, step-by-step transcription of the puzzle algorithm: a grid of one-character texts with
// "0" for empty cells, every candidate making its attempts until one places it or 801 have
// failed. It is slow on purpose and serves as the yardstick for the fast Generator. Like the
// Generator it drops, before placing, words that cannot fit the grid at all (empty, or longer
// than 10 characters or than the rows).
class ReferenceGenerator final {
  public:
    explicit ReferenceGenerator(Random& random) : random_(random) {}

    PuzzleRecord createPuzzle(const std::vector<std::string>& source, std::string_view letters,
                              int rows);

    const std::vector<Placement>& placements() const { return placements_; }
    // Candidates of the latest puzzle that failed all 801 attempts.
    int exhaustedCandidates() const { return exhausted_; }

  private:
    bool tryAt(const std::vector<std::string>& word, int row, int col, int rowStep, int colStep);
    bool horizontalWord(const std::vector<std::string>& word, Placement& placed);
    bool verticalWord(const std::vector<std::string>& word, Placement& placed);
    bool diagonalWord(const std::vector<std::string>& word, Placement& placed);

    Random& random_;
    int numberOfRows_ = 10;
    std::vector<std::vector<std::string>> grid_;
    std::vector<Placement> placements_;
    int exhausted_ = 0;
};

}  // namespace lumenta::test_support
