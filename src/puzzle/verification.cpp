/*
 * Cleans the word list into records, encodes each word once as grid letters, then runs eight
 * passes that set the found flags and collect marks and per-pass counts. The report is put
 * together after the last pass: the missing words in list order or, when none is missing, the
 * rating. The overload taking the puzzle text builds a WordSearch and hands it to the other, which
 * advances the counters of the object it is given.
 */
#include "puzzle/verification.h"

#include <algorithm>
#include <cstdio>

#include "puzzle/puzzle_text.h"

namespace lumenta {
namespace {

// Pass i + 1 weighs 0.5 * (i + 1) * 10 / 32 per word; 32 words found in pass 2 rate 10.
constexpr double kWeightUnit = 0.5 * 10.0 / 32.0;

// An empty result, also given when cleaning yields nothing, makes has_words() false, so the
// verification ends with no lines and difficulty 0.
std::vector<WordRecord> records_of(std::string_view rawList) {
    std::vector<WordRecord> records;
    const auto cleaned = puzzle_text::cleanData(rawList, puzzle_text::Spaces::kRemove);
    if (!cleaned) return records;
    for (const std::string_view piece : puzzle_text::split_lines(*cleaned)) {
        const std::string_view word = puzzle_text::trim(piece);
        if (!word.empty()) records.push_back({std::string(word)});
    }
    return records;
}

}  // namespace

bool Verification::all_found() const {
    // std::all_of is true for an empty range; without the has_words() test an empty list would
    // count as a success.
    return has_words() &&
           std::all_of(records.begin(), records.end(), [](const WordRecord& r) { return r.found; });
}

double difficulty_of(const std::array<int, Verification::kPasses>& found_in_pass) {
    int weighted = 0;
    for (std::size_t i = 0; i < found_in_pass.size(); ++i) {
        // Three words found in pass 1 and two in pass 4 give 3 * 1 + 2 * 4 = 11, which rates 11 *
        // 0.15625 = 1.71875 and is printed as 1.72.
        weighted += static_cast<int>(i + 1) * found_in_pass[i];
    }
    return kWeightUnit * weighted;
}

std::string difficulty_line(double difficulty) {
    char text[64];
    std::snprintf(text, sizeof text, "Difficulty: %1.2f of 10.00", difficulty);
    return text;
}

Verification solvePuzzle(std::string_view rawPuzzle, std::string_view rawList) {
    WordSearch search(rawPuzzle);
    return solvePuzzle(search, rawList);
}

Verification solvePuzzle(WordSearch& search, std::string_view rawList) {
    Verification result;
    result.records = records_of(rawList);
    result.rows = search.rows();
    result.cols = search.cols();

    // Each word is turned into the grid's letters once; reversing it is reversing those.
    std::vector<std::optional<std::vector<SearchGrid::CharId>>> letters;
    letters.reserve(result.records.size());
    // letters[i] belongs to records[i]; the passes rely on both keeping the same order and length.
    for (const WordRecord& rec : result.records) letters.push_back(search.encode(rec.word));

    constexpr LineKind kKinds[] = {LineKind::kRows, LineKind::kColumns, LineKind::kRisingDiagonals,
                                   LineKind::kFallingDiagonals};
    std::vector<SearchGrid::CharId> reversed;
    for (int pass = 0; pass < Verification::kPasses; ++pass) {
        // Passes go in pairs per kind, forwards first: pass 5 has 5 / 2 = 2, rising diagonals, and
        // 5 % 2 = 1, backwards.
        const LineKind kind = kKinds[pass / 2];
        const bool backwards = pass % 2 == 1;
        int found = 0;
        for (std::size_t i = 0; i < result.records.size(); ++i) {
            WordRecord& rec = result.records[i];
            // Skipping found records gives each one at most one mark and one pass to count in, so
            // a palindrome found forwards is not found again backwards. A word listed twice has
            // two records and counts twice.
            if (rec.found || !letters[i]) continue;
            std::span<const SearchGrid::CharId> word = *letters[i];
            if (backwards) {
                reversed.assign(word.rbegin(), word.rend());
                // `word` now views the shared buffer, which lives outside the loops and is
                // refilled for the next backwards word.
                word = reversed;
            }
            if (auto mark = search.search(kind, word, rec, MarkColor::kNext)) {
                result.marks.push_back(*mark);
                ++found;
            }
        }
        result.found_in_pass[static_cast<std::size_t>(pass)] = found;
    }
    result.counters = search.counters();

    for (const WordRecord& rec : result.records) {
        if (!rec.found) {
            result.lines.push_back(
                {std::string(Verification::kMissingPrefix) + rec.word, ResultTone::kMissing});
        }
    }
    if (result.all_found()) {
        result.difficulty = difficulty_of(result.found_in_pass);
        result.lines.push_back({std::string(Verification::kSuccess), ResultTone::kSuccess});
        result.lines.push_back({difficulty_line(result.difficulty), ResultTone::kSuccess});
        result.lines.push_back({std::string(Verification::kAllFound), ResultTone::kSuccess});
    }
    return result;
}

}  // namespace lumenta
