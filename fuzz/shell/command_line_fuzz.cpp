// The game's command line: any arguments (the bytes split at NUL) parse or are refused with a
// reason, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "shell/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    // Every NUL starts a new argument.
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\0') {
            args.emplace_back();
        } else {
            args.back().push_back(static_cast<char>(data[i]));
        }
    }
    std::string error;
    const auto parsed = lumenta::CommandLine::parse(args, error);
    if (parsed.has_value() != error.empty()) std::abort();
    if (parsed && (parsed->width < 1 || parsed->height < 1 || parsed->stars < 0)) std::abort();
    return 0;
}
