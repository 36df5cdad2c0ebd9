#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "puzzle/puzzle_record.h"

namespace lumenta {

// Paper for printed puzzles.
enum class PageSize { kA4, kLetter };

// "a4" or "letter" (any case); none for anything else.
std::optional<PageSize> parse_page_size(std::string_view name);

struct PrintOptions {
    PageSize page = PageSize::kA4;
    // The font of the grid's letters and the font of the title and the word list (TrueType or
    // OpenType files).
    std::filesystem::path grid_font;
    std::filesystem::path text_font;
    // The heading of every page; empty for "Word Search".
    std::string title;
    // Adds, after the puzzles, one page per puzzle with the words found drawn over the grid.
    bool key = false;
};

// Lays puzzles out as a PDF, one a page: the title with a line for the pupil's name, the grid
// in a square frame, and the words in columns, each with a box to tick. With `key`, answer
// pages follow, one per puzzle, with a line over every word the verification finds (words it
// cannot find are struck out in the list). Any letters the fonts hold print, accented or not.
// Returns the PDF's bytes; none when there is no puzzle, a puzzle is too large to print
// (more than kMaxPrintedSide rows or columns, or more than kMaxPrintedWords words), a font
// cannot be read or the drawing fails.
inline constexpr int kMaxPrintedSide = 60;
inline constexpr std::size_t kMaxPrintedWords = 200;

std::optional<std::string> print_puzzles_pdf(std::span<const PuzzleRecord> puzzles,
                                             const PrintOptions& options);

}  // namespace lumenta
