#pragma once

#include <optional>
#include <span>
#include <string>

#include "editor/puzzle_print.h"
#include "puzzle/puzzle_record.h"

namespace lumenta {

// The printer (puzzle_print.h) as a loadable module: the editor opens it at its first print, so
// that the game never loads cairo and its libraries for players who never print. Both sides
// are built together, so the entry point passes C++ types; the ABI number guards against a
// stale module.
inline constexpr int kPrintModuleAbi = 1;
inline constexpr const char* kPrintModule = "liblumenta_print.so";
inline constexpr const char* kPrintModuleEntry = "lumenta_print_puzzles_pdf";
// What print_puzzles_pdf gives, into `out`; `abi` must be kPrintModuleAbi.
using PrintPuzzlesPdfFn = void (*)(int abi, std::span<const PuzzleRecord> puzzles,
                                   const PrintOptions& options, std::optional<std::string>& out);

}  // namespace lumenta
