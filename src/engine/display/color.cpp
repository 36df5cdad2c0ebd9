/*
 * Converts colours to and from hex text, blends them and measures their contrast. Contrast builds
 * on relative luminance, and the choice between black and white text builds on contrast. Parsing
 * never fails outright but falls back to white.
 */
#include "engine/display/color.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace lumenta {
namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

int to_byte(float v) {
    // Clamping keeps each component within two hex digits, which `to_hex` relies on for its 8-byte
    // buffer; 0.5 gives 127.5 and rounds to 128.
    const float clamped = v < 0.0F ? 0.0F : (v > 1.0F ? 1.0F : v);
    return static_cast<int>(std::lround(clamped * 255.0F));
}

}  // namespace

Color Color::hex(const std::string& text, float alpha) {
    const std::size_t start = (!text.empty() && text[0] == '#') ? 1 : 0;
    // The exact length check keeps the digit reads below in range. The fallback white still
    // carries the caller's alpha.
    if (text.size() != start + 6) return {1, 1, 1, alpha};
    int v[3];
    for (std::size_t i = 0; i < 3; ++i) {
        const int hi = hex_digit(text[start + 2 * i]);
        const int lo = hex_digit(text[start + 2 * i + 1]);
        if (hi < 0 || lo < 0) return {1, 1, 1, alpha};
        v[i] = hi * 16 + lo;
    }
    return rgb255(v[0], v[1], v[2], alpha);
}

std::string to_hex(const Color& c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", to_byte(c.r), to_byte(c.g), to_byte(c.b));
    return buf;
}

Color over(const Color& top, const Color& below) {
    const float a = top.a;
    return {top.r * a + below.r * (1 - a), top.g * a + below.g * (1 - a),
            top.b * a + below.b * (1 - a), 1};
}

float relative_luminance(const Color& c) {
    const auto linear = [](float v) {
        // The sRGB curve is undone first, because the weights below apply to linear light.
        return v <= 0.04045F ? v / 12.92F : std::pow((v + 0.055F) / 1.055F, 2.4F);
    };
    return 0.2126F * linear(c.r) + 0.7152F * linear(c.g) + 0.0722F * linear(c.b);
}

float contrast_ratio(const Color& a, const Color& b) {
    const float la = relative_luminance(a);
    const float lb = relative_luminance(b);
    // White against black gives 1.05 / 0.05 = 21; max and min make the argument order irrelevant.
    return (std::max(la, lb) + 0.05F) / (std::min(la, lb) + 0.05F);
}

Color readable_on(const Color& fill) {
    constexpr Color kBlack{0, 0, 0, 1};
    constexpr Color kWhite{1, 1, 1, 1};
    // A tie goes to black.
    return contrast_ratio(kBlack, fill) >= contrast_ratio(kWhite, fill) ? kBlack : kWhite;
}

}  // namespace lumenta
