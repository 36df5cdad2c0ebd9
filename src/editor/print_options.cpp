/*
 * Matches paper names after folding ASCII capitals, so "A4" is accepted but "a4" with a trailing
 * space is not.
 */
#include "editor/print_options.h"

namespace lumenta {

std::optional<PageSize> parse_page_size(std::string_view name) {
    std::string lower;
    for (const char c : name) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (lower == "a4") return PageSize::kA4;
    if (lower == "letter") return PageSize::kLetter;
    return std::nullopt;
}

}  // namespace lumenta
