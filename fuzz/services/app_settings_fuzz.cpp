// The settings file and `--set` assignments: parsed or refused, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "helpers/app_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    lumenta::AppSettings settings;
    if (lumenta::AppSettings::parse(text, settings).ok()) {
        (void)settings.set_from_assignment(text);
    }
    return 0;
}
