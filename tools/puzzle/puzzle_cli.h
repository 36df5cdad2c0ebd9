#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <span>
#include <string>

#include "base/file_system.h"
#include "editor/puzzle_print.h"

namespace lumenta {

// The command line for puzzle authors and scripts:
//   generate --lang L [--rows N] [--count K] [--seed S] [--words FILE] [--resources DIR]
//       prints K generated puzzle records, one compact JSON object a line;
//   verify [FILE|-]
//       verifies a puzzle file (or a JSON object with "rawPuzzle" and "rawList" on standard
//       input), prints the verification's lines and then a JSON line with the counters and the
//       difficulty.
//   print FILE...|- --out PUZZLE.pdf [--title TEXT] [--key] [--page a4|letter]
//       lays the puzzles (files, or records on standard input, one object a line) out as a
//       PDF, one a page, with answer pages after them with --key; the paper is the resources'
//       setting "printPageSize" unless --page says otherwise.
// Exit status: 0 success (verify: every word found), 1 verify found words missing, 2 a usage
// error or input that cannot be read, with a message on the error stream.
class PuzzleCli final {
  public:
    static constexpr int kOk = 0;
    static constexpr int kMissingWords = 1;
    static constexpr int kBadInput = 2;

    // Reads files through `files` (not owned); word lists come from `resourceDir` unless
    // --resources says otherwise; `defaultSeed` seeds the generator when --seed is not given.
    PuzzleCli(FileSystem& files, std::filesystem::path resourceDir, std::uint64_t defaultSeed);

    // Runs one command; `args` excludes the program name.
    int run(std::span<const std::string> args, std::istream& in, std::ostream& out,
            std::ostream& err);

  private:
    int generate(std::span<const std::string> args, std::ostream& out, std::ostream& err);
    int verify(std::span<const std::string> args, std::istream& in, std::ostream& out,
               std::ostream& err);

    int print(std::span<const std::string> args, std::istream& in, std::ostream& out,
              std::ostream& err);
    PageSize default_page(const std::filesystem::path& resources);

    FileSystem& files_;
    std::filesystem::path resourceDir_;
    std::uint64_t defaultSeed_;
};

}  // namespace lumenta
