#pragma once

#include <string>

namespace lumenta {

// One puzzle in text form, as the generator makes it, the board draws it and puzzle files store
// it. `rawPuzzle` holds the grid, one line per row, each followed by "\n"; `rawList` the words,
// separated by "\n". The counters and `difficulty` are filled in by the verification; a
// generated record has them at 0.
struct PuzzleRecord {
    std::string rawPuzzle;
    std::string rawList;
    int rows = 0;
    int cols = 0;
    int inRows = 0;
    int inCols = 0;
    int inDiagonals = 0;
    double difficulty = 0.0;

    bool operator==(const PuzzleRecord&) const = default;
};

}  // namespace lumenta
