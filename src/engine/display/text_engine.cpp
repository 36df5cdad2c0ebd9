/*
 * Estimates a text's size by counting characters and lines, without consulting a font.
 */
#include "engine/display/text_engine.h"

#include <algorithm>
#include <cmath>

namespace lumenta {

TextSize FixedTextEngine::measure(const TextStyle& style, const std::string& utf8) {
    const float char_w = 0.6F * style.size;
    const float line_h = 1.2F * style.size;
    // Size 10 makes characters 6 wide, so a wrap width of 100 holds 16. At least one fits per
    // line, however narrow; without wrapping the limit is the largest size_t.
    const std::size_t per_line =
        style.wrap_width > 0
            ? std::max<std::size_t>(1, static_cast<std::size_t>(style.wrap_width / char_w))
            : static_cast<std::size_t>(-1);
    std::size_t lines = 1, longest = 0, current = 0;
    for (const char c : utf8) {
        if ((static_cast<unsigned char>(c) & 0xC0) == 0x80) continue;  // UTF-8 continuation.
        // The character that overflows a line is counted on the next: "abc" at two per line gives
        // two lines, the longest 2. A newline itself takes no width.
        if (c == '\n' || current == per_line) {
            ++lines;
            current = 0;
            if (c == '\n') continue;
        }
        ++current;
        longest = std::max(longest, current);
    }
    return {static_cast<float>(longest) * char_w, static_cast<float>(lines) * line_h};
}

}  // namespace lumenta
