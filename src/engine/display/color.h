#pragma once

#include <cstdint>
#include <string>

namespace lumenta {

// A colour with components in [0, 1].
struct Color {
    float r = 1.0F;
    float g = 1.0F;
    float b = 1.0F;
    float a = 1.0F;

    static constexpr Color grey(float level, float alpha = 1.0F) {
        return {level, level, level, alpha};
    }
    // From 0..255 components, the way colour tables are written.
    static constexpr Color rgb255(int r, int g, int b, float alpha = 1.0F) {
        return {static_cast<float>(r) / 255.0F, static_cast<float>(g) / 255.0F,
                static_cast<float>(b) / 255.0F, alpha};
    }
    // Parses "#RRGGBB" or "RRGGBB"; anything else gives white.
    static Color hex(const std::string& text, float alpha = 1.0F);

    friend bool operator==(const Color&, const Color&) = default;
};

// "#rrggbb" for the colour part and the alpha as a separate number, as dumps show them.
std::string to_hex(const Color& c);

// `top` drawn with its alpha over the opaque `below`: the colour the eye sees.
Color over(const Color& top, const Color& below);
// The relative luminance of the colour part (sRGB), 0 for black to 1 for white.
float relative_luminance(const Color& c);
// The contrast ratio of two opaque colours, from 1 (the same) to 21 (black on white).
float contrast_ratio(const Color& a, const Color& b);
// Black or white, whichever reads better on the opaque `fill`; one of them always reaches a
// contrast of 4.5 : 1.
Color readable_on(const Color& fill);

}  // namespace lumenta
