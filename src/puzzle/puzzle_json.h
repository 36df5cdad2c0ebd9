#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/status.h"
#include "puzzle/puzzle_record.h"

// The JSON form of a puzzle record, as puzzle files and the command line carry it: one object
// with the eight members "rawPuzzle", "rawList", "rows", "cols", "inRows", "inCols",
// "inDiagonals" and "difficulty".
namespace lumenta::puzzle_json {

// The longest puzzle text read, in bytes; a record of the largest grid is a few kilobytes.
inline constexpr std::size_t kMaxBytes = std::size_t{1} << 20U;

// The record as compact JSON (no indentation, no line break), members in the record's order.
// Bytes of the texts that are not valid UTF-8 are written as U+FFFD.
std::string to_json(const PuzzleRecord& record);

// Reads a record from JSON text. "rawPuzzle" and "rawList" must be strings; the numeric members
// may be absent (0) but must be numbers when present, and the whole-number ones whole and within
// int range. Corruption, with a message naming the fault, for anything else (a text over kMaxBytes
// or nested deeper than a record needs included); `out` is then left unchanged.
Status from_json(std::string_view text, PuzzleRecord& out);

}  // namespace lumenta::puzzle_json
