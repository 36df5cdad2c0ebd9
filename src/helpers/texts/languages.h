#pragma once

#include <array>
#include <string_view>

namespace lumenta::languages {

// A language as the text store registers it: its display name and its code.
struct Registration {
    std::string_view name;
    std::string_view code;
};

// The six languages of the texts, in the order they are registered at start.
inline constexpr std::array<Registration, 6> kRegistrations = {{
    {"English", "en"},
    {"Spanish", "es"},
    {"French", "fr"},
    {"Portuguese", "pt"},
    {"Catalan", "ca"},
    {"Italian", "it"},
}};

// The interface language when none is saved and the device's is none of the six.
inline constexpr std::string_view kFallbackUi = "en";
// The game language when none is saved.
inline constexpr std::string_view kDefaultGame = "en";

}  // namespace lumenta::languages
