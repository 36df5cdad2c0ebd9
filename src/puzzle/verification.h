#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "puzzle/word_search.h"

namespace lumenta {

// How a result line of the verification is shown: missing words in red, success in green.
enum class ResultTone { kMissing, kSuccess };

struct ResultLine {
    std::string text;
    ResultTone tone = ResultTone::kMissing;

    bool operator==(const ResultLine&) const = default;
};

// The outcome of verifying a puzzle: every listed word searched in eight passes (rows, columns,
// rising diagonals, falling diagonals, each forwards and then reversed), the missing ones
// reported and, when none is missing, the difficulty rated.
struct Verification {
    static constexpr int kPasses = 8;
    static constexpr std::string_view kMissingPrefix = "Missing: ";
    static constexpr std::string_view kSuccess = "SUCCESS!";
    static constexpr std::string_view kAllFound = "All words found in puzzle!";

    // The listed words in list order, each with its found flag.
    std::vector<WordRecord> records;
    // found_in_pass[i] words were found by pass i + 1.
    std::array<int, kPasses> found_in_pass{};
    // Where each found word is to be marked, in the order the passes found them.
    std::vector<WordMark> marks;
    SearchCounters counters;
    int rows = 0;
    int cols = 0;
    // 0.15625 times the sum of pass number times words found in that pass when every word was
    // found; 0 when any is missing or the list holds no word.
    double difficulty = 0.0;
    // What the editor shows beside the word list, top to bottom: "Missing: <word>" lines, or
    // "SUCCESS!", the difficulty line and "All words found in puzzle!". None without words.
    std::vector<ResultLine> lines;

    bool has_words() const { return !records.empty(); }
    // True when the list holds words and every one of them was found.
    bool all_found() const;
};

// Verifies the puzzle given by its two texts, on a freshly drawn grid (counters at 0). The list
// is cleaned without spaces, so an entry of two words is searched as one run of letters.
Verification solvePuzzle(std::string_view rawPuzzle, std::string_view rawList);
// The same on a grid already drawn, whose counters then hold what the verification found.
// REQUIRES: `search` has counted nothing yet.
Verification solvePuzzle(WordSearch& search, std::string_view rawList);

// The rating of words found per pass: 0.15625 times the sum of (i + 1) * found_in_pass[i].
double difficulty_of(const std::array<int, Verification::kPasses>& found_in_pass);

// "Difficulty: %1.2f of 10.00".
std::string difficulty_line(double difficulty);

}  // namespace lumenta
