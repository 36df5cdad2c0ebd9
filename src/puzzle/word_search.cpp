/*
 * Finds words along the four kinds of line and reports where to mark them. The entry points that
 * take text encode it into grid letters first, and all of them end in search(), the one place that
 * sets the found flag and advances a counter. Depending on the size of the grid, search() walks
 * the lines or asks an index that it builds per kind and keeps for later words.
 */
#include "puzzle/word_search.h"

#include <algorithm>

namespace lumenta {

std::optional<WordMark> WordSearch::search(LineKind kind, std::span<const SearchGrid::CharId> word,
                                           WordRecord& rec, MarkColor hl) {
    // std::search would match an empty word at the start of the first line, and word.size() - 1
    // would then wrap around.
    if (word.empty()) return std::nullopt;
    const SearchGrid::Lines* lines = &grid_.row_lines();
    // The row settings are the starting values, so kRows only breaks below. Both diagonal kinds
    // share one counter.
    int* counter = &counters_.inRows;
    switch (kind) {
        case LineKind::kRows:
            break;
        case LineKind::kColumns:
            lines = &grid_.column_lines();
            counter = &counters_.inCols;
            break;
        case LineKind::kRisingDiagonals:
            lines = &grid_.rising_diagonals();
            counter = &counters_.inDiagonals;
            break;
        case LineKind::kFallingDiagonals:
            lines = &grid_.falling_diagonals();
            counter = &counters_.inDiagonals;
            break;
    }
    // The factors are widened before multiplying so that the product is not computed in int. A 32
    // x 64 grid has 2048 cells and uses the index; a 45 x 45 grid has 2025 and is walked.
    if (static_cast<std::size_t>(grid_.rows()) * static_cast<std::size_t>(grid_.cols()) >=
        kIndexFromCells) {
        auto& index = indexes_[static_cast<std::size_t>(kind)];
        // One index serves all later searches of its kind, which relies on the grid's lines
        // staying unchanged after construction.
        if (!index) index = std::make_unique<LineIndex>(*lines);
        const auto hit = index->find(word);
        if (!hit) return std::nullopt;
        const auto cells = lines->cells(hit->line);
        rec.found = true;
        ++*counter;
        // The last letter lies size - 1 places after the first: a 4-letter word at position 2 runs
        // from cells[2] to cells[5]. The walk below computes its mark the same way.
        return WordMark{cells[hit->first], cells[hit->first + word.size() - 1], hl};
    }
    for (std::size_t line = 0; line < lines->size(); ++line) {
        const auto letters = lines->ids(line);
        const auto at = std::search(letters.begin(), letters.end(), word.begin(), word.end());
        // On to the next line; returning at the first hit is what makes the earliest line win.
        if (at == letters.end()) continue;
        const auto first = static_cast<std::size_t>(at - letters.begin());
        const auto cells = lines->cells(line);
        rec.found = true;
        ++*counter;
        return WordMark{cells[first], cells[first + word.size() - 1], hl};
    }
    return std::nullopt;
}

std::optional<WordMark> WordSearch::search_text(LineKind kind, std::string_view word,
                                                WordRecord& rec, MarkColor hl) {
    const auto letters = grid_.encode(word);
    // A word that cannot be encoded leaves `rec` and the counters untouched.
    if (!letters) return std::nullopt;
    return search(kind, *letters, rec, hl);
}

std::optional<WordMark> WordSearch::searchRows(std::string_view word, WordRecord& rec,
                                               MarkColor hl) {
    return search_text(LineKind::kRows, word, rec, hl);
}

std::optional<WordMark> WordSearch::searchColumns(std::string_view word, WordRecord& rec,
                                                  MarkColor hl) {
    return search_text(LineKind::kColumns, word, rec, hl);
}

std::optional<WordMark> WordSearch::searchDiagonalsRight(std::string_view word, WordRecord& rec,
                                                         MarkColor hl) {
    return search_text(LineKind::kRisingDiagonals, word, rec, hl);
}

std::optional<WordMark> WordSearch::searchDiagonalsLeft(std::string_view word, WordRecord& rec,
                                                        MarkColor hl) {
    return search_text(LineKind::kFallingDiagonals, word, rec, hl);
}

std::optional<WordMark> WordSearch::solveWord(std::string_view word) {
    auto letters = grid_.encode(word);
    if (!letters) return std::nullopt;
    // Reversing the ids rather than the bytes of the text keeps multi-byte characters whole.
    std::vector<SearchGrid::CharId> reversed(letters->rbegin(), letters->rend());
    // search() needs a record to flag; this one is dropped on return, so a reveal lasts only in
    // the counters and the returned mark.
    WordRecord rec{std::string(word)};
    for (const LineKind kind : {LineKind::kRows, LineKind::kColumns, LineKind::kRisingDiagonals,
                                LineKind::kFallingDiagonals}) {
        // Both directions are tried on one kind of line before the next kind, so a reversed hit in
        // a row comes before a forward hit in a column.
        if (auto mark = search(kind, *letters, rec, MarkColor::kGrey)) return mark;
        if (auto mark = search(kind, reversed, rec, MarkColor::kGrey)) return mark;
    }
    return std::nullopt;
}

}  // namespace lumenta
