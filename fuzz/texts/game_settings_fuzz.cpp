// The app configuration: parsed or refused, never a crash; a parsed one answers every look-up.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "helpers/game_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    lumenta::GameSettings settings;
    if (lumenta::GameSettings::parse(text, settings).ok()) {
        for (const auto& set : settings.colors.sets()) {
            for (int index = 0; index <= lumenta::ColorSets::kColorsPerSet + 1; ++index) {
                (void)settings.colors.color(set.name, index);
            }
        }
    }
    return 0;
}
