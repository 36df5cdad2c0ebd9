#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "puzzle/search_grid.h"

namespace lumenta {

// Finds a word's first occurrence in a set of lines (a grid's rows, columns or diagonals) in
// time proportional to the word's length, whatever the size of the grid: a suffix automaton
// over the lines joined with a separator, each state remembering where its strings first end.
// "First" is as a walk would find it: the first line that holds the word, and in it the
// leftmost place. The index copies what it needs of the lines.
class LineIndex final {
  public:
    struct Hit {
        std::size_t line;
        std::size_t first;  // position of the word's first letter in the line
    };

    explicit LineIndex(const SearchGrid::Lines& lines);

    // Where `word` first occurs; nothing when it does not, or when it is empty or holds the
    // separator.
    std::optional<Hit> find(std::span<const SearchGrid::CharId> word) const;

  private:
    struct State {
        std::int32_t link = -1;
        std::int32_t length = 0;
        // The end position (in the joined text) of the first occurrence of this state's strings.
        std::int32_t first_end = 0;
        // The moves out, by letter; an alphabet is a few dozen letters, so a list will do.
        std::vector<std::pair<SearchGrid::CharId, std::int32_t>> moves;
    };

    void extend(SearchGrid::CharId c, std::int32_t position);
    std::int32_t next(std::int32_t state, SearchGrid::CharId c) const;
    void set_move(std::int32_t state, SearchGrid::CharId c, std::int32_t to);

    std::vector<State> states_;
    std::int32_t last_ = 0;
    // For each position of the joined text: its line, and where that line starts in it.
    std::vector<std::size_t> line_of_;
    std::vector<std::size_t> line_start_;
};

}  // namespace lumenta
