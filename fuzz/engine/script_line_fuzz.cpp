// Control-script lines come from files and pipes: any line parses or is refused with a reason.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/script/script_command.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto cmd = lumenta::parse_script_line(line, error);
    if (cmd && !error.empty()) std::abort();
    return 0;
}
