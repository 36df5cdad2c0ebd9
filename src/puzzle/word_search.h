#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "puzzle/cell.h"
#include "puzzle/line_index.h"
#include "puzzle/search_grid.h"

namespace lumenta {

// How the board is to mark a found word: in the next colour of its marking cycle, or in grey
// (a revealed word).
enum class MarkColor { kNext, kGrey };

// A found word, to be marked from the cell of its first character to the cell of its last.
struct WordMark {
    Cell start;
    Cell end;
    MarkColor color = MarkColor::kNext;

    bool operator==(const WordMark&) const = default;
};

// A listed word and whether a search has found it.
struct WordRecord {
    std::string word;
    bool found = false;
};

// Words found along rows, columns and diagonals (either way), since the grid was drawn.
struct SearchCounters {
    int inRows = 0;
    int inCols = 0;
    int inDiagonals = 0;

    bool operator==(const SearchCounters&) const = default;
};

// The four kinds of line the searches walk, in the order of the reveal and the verification.
enum class LineKind { kRows, kColumns, kRisingDiagonals, kFallingDiagonals };

// The four searches over one drawn grid, with the counters they keep. Each looks for `word`
// exactly as given (a plain comparison of characters: case and accents must match), line by
// line in its order; the first line that holds the word wins, at its first occurrence. A search
// that finds it sets `rec.found`, adds 1 to its counter and returns where the board is to mark
// it, in the colour `hl`; otherwise it changes nothing and returns nothing. An empty word is
// found nowhere. Searching backwards is searching for the word reversed by characters.
class WordSearch final {
  public:
    explicit WordSearch(std::string_view rawPuzzle) : grid_(rawPuzzle) {}

    std::optional<WordMark> searchRows(std::string_view word, WordRecord& rec,
                                       MarkColor hl = MarkColor::kNext);
    std::optional<WordMark> searchColumns(std::string_view word, WordRecord& rec,
                                          MarkColor hl = MarkColor::kNext);
    // Rising diagonals, read from bottom left to top right.
    std::optional<WordMark> searchDiagonalsRight(std::string_view word, WordRecord& rec,
                                                 MarkColor hl = MarkColor::kNext);
    // Falling diagonals, read from top left to bottom right.
    std::optional<WordMark> searchDiagonalsLeft(std::string_view word, WordRecord& rec,
                                                MarkColor hl = MarkColor::kNext);

    // The reveal: rows, rows reversed, columns, columns reversed, rising diagonals (forwards,
    // reversed), falling diagonals (forwards, reversed), stopping at the first search that finds
    // the word, which is then to be marked in grey and counted. Nothing when it is nowhere.
    std::optional<WordMark> solveWord(std::string_view word);

    // The same searches for a word given as letters of this grid (see encode), for callers
    // that search one word in many ways.
    std::optional<WordMark> search(LineKind kind, std::span<const SearchGrid::CharId> word,
                                   WordRecord& rec, MarkColor hl);

    // The word as letters of this grid; nothing when it is empty or holds a character the grid
    // does not (it is then nowhere).
    std::optional<std::vector<SearchGrid::CharId>> encode(std::string_view word) const {
        return grid_.encode(word);
    }

    const SearchCounters& counters() const { return counters_; }
    int rows() const { return grid_.rows(); }
    int cols() const { return grid_.cols(); }

  private:
    std::optional<WordMark> search_text(LineKind kind, std::string_view word, WordRecord& rec,
                                        MarkColor hl);

    // A grid this many cells or larger is searched through a LineIndex per kind of line, built
    // on first use: walking every line for every word costs words x cells, which a tall grid
    // with many words turns into minutes. Board-sized grids are walked as they are.
    static constexpr std::size_t kIndexFromCells = 2048;

    SearchGrid grid_;
    SearchCounters counters_;
    std::array<std::unique_ptr<LineIndex>, 4> indexes_;
};

}  // namespace lumenta
