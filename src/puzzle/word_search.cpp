#include "puzzle/word_search.h"

#include <algorithm>

#include "base/utf8.h"

namespace lumenta {

std::optional<WordMark> WordSearch::search(const SearchGrid::Lines& lines, std::string_view word,
                                           WordRecord& rec, MarkColour hl, int& counter) const {
    const auto ids = grid_.encode(word);
    if (!ids) return std::nullopt;
    for (std::size_t line = 0; line < lines.size(); ++line) {
        const auto letters = lines.ids(line);
        const auto at = std::search(letters.begin(), letters.end(), ids->begin(), ids->end());
        if (at == letters.end()) continue;
        const auto first = static_cast<std::size_t>(at - letters.begin());
        const auto cells = lines.cells(line);
        rec.found = true;
        ++counter;
        return WordMark{cells[first], cells[first + ids->size() - 1], hl};
    }
    return std::nullopt;
}

std::optional<WordMark> WordSearch::searchRows(std::string_view word, WordRecord& rec,
                                               MarkColour hl) {
    return search(grid_.rowLines(), word, rec, hl, counters_.inRows);
}

std::optional<WordMark> WordSearch::searchColumns(std::string_view word, WordRecord& rec,
                                                  MarkColour hl) {
    return search(grid_.columnLines(), word, rec, hl, counters_.inCols);
}

std::optional<WordMark> WordSearch::searchDiagonalsRight(std::string_view word, WordRecord& rec,
                                                         MarkColour hl) {
    return search(grid_.risingDiagonals(), word, rec, hl, counters_.inDiagonals);
}

std::optional<WordMark> WordSearch::searchDiagonalsLeft(std::string_view word, WordRecord& rec,
                                                        MarkColour hl) {
    return search(grid_.fallingDiagonals(), word, rec, hl, counters_.inDiagonals);
}

std::optional<WordMark> WordSearch::solveWord(std::string_view word) {
    const std::string reversed = utf8::reverse(word);
    WordRecord rec{std::string(word)};
    using Search = std::optional<WordMark> (WordSearch::*)(std::string_view, WordRecord&,
                                                           MarkColour);
    constexpr Search kOrder[] = {&WordSearch::searchRows, &WordSearch::searchColumns,
                                 &WordSearch::searchDiagonalsRight,
                                 &WordSearch::searchDiagonalsLeft};
    for (const Search searchIn : kOrder) {
        if (auto mark = (this->*searchIn)(word, rec, MarkColour::kGrey)) return mark;
        if (auto mark = (this->*searchIn)(reversed, rec, MarkColour::kGrey)) return mark;
    }
    return std::nullopt;
}

}  // namespace lumenta
