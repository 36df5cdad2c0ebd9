/*
 * Parses colour codes and steps two independent cycles through the results. setColors stores codes
 * and parsed colours in the same order, and advance yields the 1-based positions that color looks
 * up. The constructor loads the default codes, so a new palette can be advanced at once.
 */
#include "puzzle/board_palette.h"

#include <optional>

#include "base/utf8.h"

namespace lumenta {
namespace {

std::optional<int> hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

float channel(std::string_view digits, std::size_t group) {
    const auto hi = hex_digit(digits[2 * group]);
    const auto lo = hex_digit(digits[2 * group + 1]);
    // One bad digit discards the whole group: "7e" gives 126, but "7g" gives 255.
    const int value = hi && lo ? *hi * 16 + *lo : 255;
    return static_cast<float>(value) / 255.0F;
}

}  // namespace

LineColor hexcolor(std::string_view code) {
    std::string digits = utf8::replace(code, " ", "");
    digits = utf8::replace(digits, "0x", "");
    digits = utf8::replace(digits, "#", "");
    // Padding keeps the reads in channel within bounds. "#abc" becomes "abcFFFFF", so its groups
    // are ab, cF and FF, not doubled digits.
    if (digits.size() < 8) digits.append(8 - digits.size(), 'F');
    return {channel(digits, 0), channel(digits, 1), channel(digits, 2), 0.5F};
}

const std::vector<std::string>& BoardPalette::default_codes() {
    static const std::vector<std::string> kCodes = {
        "#7ec696", "#e9c9bc", "#aaf2e7", "#df93ed", "#dbc1a6", "#7f89ad",
        "#9194ff", "#7fafc5", "#93d3b8", "#aa84cd", "#e1e5c2", "#e1e5c2",
        "#f9f7c4", "#92ba9f", "#ec99e1", "#af89d6", "#a3a1c9", "#afdece"};
    return kCodes;
}

BoardPalette::BoardPalette() {
    setColors(default_codes());
}

void BoardPalette::setColors(std::span<const std::string> codes) {
    if (codes.empty()) return;
    lchex_.assign(codes.begin(), codes.end());
    lc_.clear();
    lc_.reserve(codes.size());
    for (const auto& code : codes) lc_.push_back(hexcolor(code));
}

std::size_t BoardPalette::advance(Cycle cycle) {
    std::size_t& pos = cycle == Cycle::kDrag ? drag_ : marking_;
    ++pos;
    // With 5 colours, 5 steps to 1, and so does an 18 left over from a longer list.
    if (pos > lc_.size()) pos = 1;
    return pos;
}

std::size_t BoardPalette::position(Cycle cycle) const {
    return cycle == Cycle::kDrag ? drag_ : marking_;
}

}  // namespace lumenta
