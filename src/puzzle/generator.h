#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/random.h"
#include "puzzle/char_table.h"
#include "puzzle/fit_map.h"
#include "puzzle/language.h"
#include "puzzle/placement_grid.h"
#include "puzzle/puzzle_record.h"
#include "puzzle/vocabulary.h"

namespace lumenta {

// Where and how one candidate was laid into the grid of the latest puzzle.
struct Placement {
    std::size_t candidate = 0;  // index into candidates()
    Direction direction = Direction::kAcross;
    bool reversed = false;  // the grid holds the word from its last character to its first
    int row = 0;            // cell of the first character written, counted from 1
    int col = 0;

    bool operator==(const Placement&) const = default;
};

// Makes word-search puzzles: draws 30 candidate words, places up to 17 of them across, down or
// along the falling diagonal of a grid 10 columns wide (about a third spelt backwards), fills
// the other cells with random letters of the language and returns the puzzle record. A
// candidate equal to a word placed already is dropped, so a puzzle lists each word once.
//
// The generator draws every random number from the app's one source and never seeds it. Its
// state is that of the latest puzzle; each createPuzzle starts afresh. It does not own the
// random source or the vocabulary, which must outlive it.
class Generator final {
  public:
    static constexpr int kNumberOfWords = 30;     // candidates drawn per puzzle
    static constexpr int kMaxPlacedWords = 17;    // words a puzzle holds at most
    static constexpr int kAttemptsPerWord = 801;  // attempts before a candidate is dropped
    static constexpr int kTriesPerAttempt = 3;    // start cells tried per attempt across or down
    static constexpr int kColumns = PlacementGrid::kColumns;
    static constexpr int kMaxRows = 1000;  // more rows than any screen shows

    Generator(Random& random, Vocabulary& vocabulary);

    // A new puzzle of `rows` rows in `language`. `wds`, when given, replaces the language's word
    // list (kept by reference, not copied: REQUIRES it outlives every use of _allWords() until
    // the next puzzle); the letter set always follows `language`. A code outside the six stands
    // for English.
    // Words longer than 10 characters or than `rows`, empty words and words holding a line break
    // are dropped before placing; an empty word source gives a puzzle without words. `rows` below 1
    // counts as 0. REQUIRES: rows <= kMaxRows.
    PuzzleRecord createPuzzle(std::string_view language,
                              std::optional<std::span<const std::string>> wds, int rows);

    // Selects the word source (`wds`, or the language's list), keeps it as _allWords() and
    // appends 30 draws from it to the candidate list, lower-casing A to Z. An empty source
    // draws nothing.
    void loadWords(std::string_view language, std::optional<std::span<const std::string>> wds);

    // The word source of the latest puzzle (the supplied words, or the language's list).
    std::span<const std::string> _allWords() const { return allWords_; }

    // Rows of the latest puzzle (10 before the first).
    int numberOfRows() const { return numberOfRows_; }
    static constexpr int numberOfWords() { return kNumberOfWords; }

    // The candidates of the latest puzzle in draw order; a dropped candidate is empty.
    const std::vector<std::string>& candidates() const { return candidates_; }

    // How each placed candidate lies in the grid, in draw order.
    const std::vector<Placement>& placements() const { return placements_; }

  private:
    // Numbers the letters of every letter set anew, after the character table was cleared.
    void intern_letters();
    // Splits a candidate into character ids, into word_; false when it cannot fit the grid at
    // all (empty, longer than 10 characters or than the rows, or holding a line break).
    bool intern_candidate(std::string_view word);
    // Makes the candidate's attempts; true when one placed it.
    bool place_word(std::size_t candidate, bool reversed);
    // One attempt in each direction; the start cell written, or nothing when it failed.
    struct Start {
        int row;
        int col;
    };
    // Whether the candidate fits there, by its fit map.
    bool fits(int row, int col, Direction direction) const;
    std::optional<Start> horizontalWord();
    std::optional<Start> verticalWord();
    std::optional<Start> diagonalWord();
    void fillRestOfLeters(Language language);
    std::string generateRawPuzzle() const;
    std::string generateRawWords() const;

    Random& random_;
    Vocabulary& vocabulary_;
    CharTable chars_;
    std::array<std::vector<CharTable::Id>, kAllLanguages.size()> letter_ids_;

    int numberOfRows_ = 10;
    std::span<const std::string> allWords_;
    std::vector<std::string> candidates_;
    std::vector<Placement> placements_;
    PlacementGrid grid_;
    std::vector<CharTable::Id> word_;  // the candidate being placed
    FitMap fit_map_;                   // where it fits on the grid as it stands
};

}  // namespace lumenta
