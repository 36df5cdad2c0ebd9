#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "editor/print_options.h"
#include "puzzle/puzzle_record.h"

namespace lumenta {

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
