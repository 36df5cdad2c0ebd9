#include "engine/display/color.h"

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
    const float clamped = v < 0.0F ? 0.0F : (v > 1.0F ? 1.0F : v);
    return static_cast<int>(std::lround(clamped * 255.0F));
}

}  // namespace

Color Color::hex(const std::string& text, float alpha) {
    const std::size_t start = (!text.empty() && text[0] == '#') ? 1 : 0;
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

}  // namespace lumenta
