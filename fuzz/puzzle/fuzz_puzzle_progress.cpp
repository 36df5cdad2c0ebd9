// Reading a puzzle left unfinished: any bytes either give a progress that writes back to the same
// progress, or a handled failure.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "fuzz_check.h"
#include "puzzle/puzzle_progress.h"

using namespace lumenta;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<PuzzleProgress> progress;
    if (puzzle_progress::from_json(text, progress).ok() && progress) {
        std::optional<PuzzleProgress> again;
        FUZZ_CHECK(puzzle_progress::from_json(puzzle_progress::to_json(*progress), again).ok());
        FUZZ_CHECK(again == progress);
    }
    return 0;
}
