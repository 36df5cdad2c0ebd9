// The entry point of the printing module (see print_module.h); built into that module only.
#include "editor/print_module.h"

extern "C" __attribute__((visibility("default"))) void lumenta_print_puzzles_pdf(
    int abi, std::span<const lumenta::PuzzleRecord> puzzles, const lumenta::PrintOptions& options,
    std::optional<std::string>& out);

extern "C" void lumenta_print_puzzles_pdf(int abi, std::span<const lumenta::PuzzleRecord> puzzles,
                                          const lumenta::PrintOptions& options,
                                          std::optional<std::string>& out) {
    out.reset();
    if (abi != lumenta::kPrintModuleAbi) return;
    try {
        out = lumenta::print_puzzles_pdf(puzzles, options);
    } catch (const std::exception&) {
        // Nothing may cross back into the game as an exception of the module's; no PDF.
        out.reset();
    }
}
