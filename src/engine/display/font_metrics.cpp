/*
 * Reads line metrics straight from the bytes of a TrueType or OpenType font and scales them to a
 * pixel size, without opening the font in a font library. Parsing finds the "head" and "hhea"
 * tables, checks that they fit in the file and takes the values in design units. Scaling then
 * works in integer fixed point and rounds up to whole pixels.
 */
#include "engine/display/font_metrics.h"

#include <algorithm>
#include <cstdint>

namespace lumenta {
namespace {

// Font files are big-endian. The caller must have checked that four bytes exist at `at`.
std::uint32_t u32(std::string_view b, std::size_t at) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 24U) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16U) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8U) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3]));
}

std::uint16_t u16(std::string_view b, std::size_t at) {
    return static_cast<std::uint16_t>(
        (static_cast<unsigned>(static_cast<unsigned char>(b[at])) << 8U) |
        static_cast<unsigned>(static_cast<unsigned char>(b[at + 1])));
}

int s16(std::string_view b, std::size_t at) {
    // The cast brings back the sign: 0xFF38 becomes -200.
    return static_cast<std::int16_t>(u16(b, at));
}

// 16.16 fixed-point products and quotients, rounded as the font library rounds them.
std::int64_t mul_fix(std::int64_t a, std::int64_t b) {
    const std::int64_t p = a * b;
    // A negative product is negated before the shift, so halves round away from zero on both
    // sides.
    return p >= 0 ? (p + 0x8000) >> 16 : -((-p + 0x8000) >> 16);
}

std::int64_t div_fix(std::int64_t a, std::int64_t b) {
    return ((a << 16) + b / 2) / b;
}

// 26.6 fixed point up to whole pixels.
int ceil_26_6(std::int64_t v) {
    // Adding 63 lifts any fraction to the next pixel: 65 gives 2, while exactly 64 stays 1.
    return static_cast<int>((v + 63) >> 6);
}

}  // namespace

std::optional<FontDesignMetrics> FontDesignMetrics::parse(std::string_view font_file) {
    const std::string_view b = font_file;
    if (b.size() < 12) return std::nullopt;
    const std::uint32_t version = u32(b, 0);
    // TrueType outlines (0x00010000 or "true") or CFF outlines ("OTTO").
    if (version != 0x00010000U && version != 0x74727565U && version != 0x4F54544FU) {
        return std::nullopt;
    }
    const std::size_t tables = u16(b, 4);
    if (b.size() < 12 + tables * 16) return std::nullopt;
    std::optional<std::size_t> head;
    std::optional<std::size_t> hhea;
    for (std::size_t i = 0; i < tables; ++i) {
        const std::size_t rec = 12 + i * 16;
        const std::uint32_t tag = u32(b, rec);
        const std::size_t offset = u32(b, rec + 8);
        const std::size_t length = u32(b, rec + 12);
        // Subtracting instead of adding offset and length avoids overflow. A record that points
        // outside the file is skipped, not fatal.
        if (offset > b.size() || length > b.size() - offset) continue;
        // The minimum lengths here cover the fixed offsets read after the loop.
        if (tag == 0x68656164U && length >= 54) head = offset;  // "head"
        if (tag == 0x68686561U && length >= 36) hhea = offset;  // "hhea"
    }
    if (!head || !hhea) return std::nullopt;
    FontDesignMetrics m;
    m.units_per_em = u16(b, *head + 18);
    m.ascender = s16(b, *hhea + 4);
    m.descender = s16(b, *hhea + 6);
    m.line_gap = s16(b, *hhea + 8);
    // The lower bound also keeps zero from reaching the division in `at`.
    if (m.units_per_em < 16 || m.units_per_em > 16384) return std::nullopt;
    return m;
}

FontPixelMetrics FontDesignMetrics::at(int pixel_size) const {
    // With 2048 units per em at 16 pixels, the scale is 1024 * 65536 / 2048 = 32768, one half. An
    // ascender of 1900 becomes 950 in 26.6 units, or 14.84 pixels, and so 15. Sizes below 1 count
    // as 1.
    const std::int64_t scale =
        div_fix(static_cast<std::int64_t>(std::max(1, pixel_size)) * 64, units_per_em);
    FontPixelMetrics p;
    p.ascent = ceil_26_6(mul_fix(ascender, scale));
    // The descender is normally negative, so subtracting it adds the depth below the baseline. The
    // sum is rounded up once, not part by part.
    p.height = ceil_26_6(mul_fix(ascender - descender, scale));
    p.line_skip = ceil_26_6(mul_fix(ascender - descender + line_gap, scale));
    return p;
}

}  // namespace lumenta
