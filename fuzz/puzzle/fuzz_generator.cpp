// The generator on arbitrary word sources, as a daily challenge could bring them: the first byte
// gives the rows (0 to 31), the second the language, the rest is one word a line.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/file_system.h"
#include "base/random.h"
#include "fuzz_check.h"
#include "puzzle/generator.h"
#include "puzzle/puzzle_text.h"
#include "puzzle/verification.h"
#include "puzzle/word_list_text.h"

using namespace lumenta;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const int rows = data[0] & 31;
    const char* codes[] = {"es", "en", "fr", "it", "pt", "ca", "xx", ""};
    const char* language = codes[data[1] & 7];
    const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
    const auto words = word_list_text::lines(text);

    DiskFileSystem disk;
    Vocabulary vocabulary(disk, "no-such-resources");
    Random random(size);
    Generator generator(random, vocabulary);
    const PuzzleRecord record =
        generator.createPuzzle(language, std::span<const std::string>(words), rows);
    FUZZ_CHECK(record.rows == rows && record.cols == 10);
    FUZZ_CHECK(puzzle_text::split_lines(record.rawPuzzle).size() == static_cast<std::size_t>(rows));
    FUZZ_CHECK(puzzle_text::split_lines(record.rawList).size() == generator.placements().size());
    FUZZ_CHECK(generator.placements().size() <= 17);
    return 0;
}
