/*
 * Shortens a text to a given width by measuring candidates, cutting between whole characters and
 * dropping spaces before the ellipsis.
 */
#include "leaderboard/fitted_text.h"

#include <vector>

#include "base/utf8.h"

namespace lumenta {
namespace {

constexpr const char* kEllipsis = "\xE2\x80\xA6";

}  // namespace

std::string fitted_text(TextMeasurer& measurer, const TextStyle& style, const std::string& text,
                        float max_width) {
    if (measurer.measure(style, text).width <= max_width) return text;
    const std::vector<std::string_view> chars = utf8::chars(text);
    const auto with_ellipsis = [&](std::size_t count) {
        std::string cut;
        for (std::size_t i = 0; i < count; ++i) cut.append(chars[i]);
        while (!cut.empty() && cut.back() == ' ') cut.pop_back();
        return cut + kEllipsis;
    };
    // The longest start that fits, by halving: the width grows with the characters kept.
    std::size_t low = 0;
    std::size_t high = chars.size();
    while (low < high) {
        // Rounding up keeps the loop moving: with low 3 and high 4 it tries 4, where rounding down
        // would try 3 and repeat it forever.
        const std::size_t mid = (low + high + 1) / 2;
        if (measurer.measure(style, with_ellipsis(mid)).width <= max_width) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    // A result of 0 was not measured, so the lone ellipsis may be wider than `max_width`.
    return with_ellipsis(low);
}

}  // namespace lumenta
