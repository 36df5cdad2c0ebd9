#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The two texts of a puzzle, the grid and the word list, and how they are split and cleaned.
namespace lumenta::puzzle_text {

// Whether cleaning keeps spaces inside a line.
enum class Spaces { kRemove, kAllow };

// The pieces of `text` between "\n" separators, in order, as views into `text`. Two adjacent
// separators give an empty piece between them; a separator at the very start gives no empty
// first piece and one at the very end no empty last piece. An empty text gives no pieces.
std::vector<std::string_view> split_lines(std::string_view text);

// `text` with every "\r" removed.
std::string without_carriage_returns(std::string_view text);

// `text` without white space (space, tab, line feed, carriage return, vertical tab, form feed)
// at either end.
std::string_view trim(std::string_view text);

// A normalised copy of a grid or word-list text: every "\r" removed; then in each line every
// space and tab removed (kRemove) or each tab turned into a space (kAllow), and the line trimmed;
// the lines left non-empty joined with "\n", none after the last. Nothing when no line is left.
std::optional<std::string> cleanData(std::string_view text, Spaces spaces);

// The number of lines and of characters a line of a grid text as the searches read it (cleaned
// without spaces). Nothing when no line is left, or when the lines are not all of one length:
// the searches need a rectangular grid.
struct GridShape {
    std::size_t rows = 0;
    std::size_t cols = 0;
};
std::optional<GridShape> rectangular_shape(std::string_view raw_puzzle);

}  // namespace lumenta::puzzle_text
