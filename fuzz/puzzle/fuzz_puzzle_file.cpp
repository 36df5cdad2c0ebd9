// Reading puzzle files: any bytes either give a record that writes back to the same record, or
// a handled failure. The input doubles as a puzzle name.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "puzzle/puzzle_files.h"
#include "puzzle/puzzle_json.h"

using namespace lumenta;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    PuzzleRecord record;
    if (puzzle_json::from_json(text, record).ok()) {
        const std::string written = puzzle_json::to_json(record);
        FUZZ_CHECK(written.find('\n') == std::string::npos);
        PuzzleRecord again;
        FUZZ_CHECK(puzzle_json::from_json(written, again).ok());
        FUZZ_CHECK(again == record);
    }
    if (PuzzleFiles::is_plain_name(text)) {
        FUZZ_CHECK(text.find('/') == std::string_view::npos);
        FUZZ_CHECK(text.find("..") == std::string_view::npos);
        FUZZ_CHECK(text.front() != '.');
    }
    return 0;
}
