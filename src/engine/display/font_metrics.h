#pragma once

#include <optional>
#include <string_view>

namespace lumenta {

// A font's vertical metrics at one pixel size, in whole pixels, rounded the way the font
// library of the desktop backends rounds them: the ascent above the baseline, the height of one
// line (ascent and descent together, rounded up once) and the distance between the baselines
// of wrapped lines.
struct FontPixelMetrics {
    int ascent = 0;
    int height = 0;
    int line_skip = 0;
};

// The design metrics of a TrueType or OpenType font file: its units per em and the horizontal
// header's ascender, descender and line gap.
struct FontDesignMetrics {
    int units_per_em = 0;
    int ascender = 0;
    int descender = 0;
    int line_gap = 0;

    // Reads them from the font file's bytes; nothing when the file is not a font or is cut
    // short (the bytes come from files and are never trusted).
    static std::optional<FontDesignMetrics> parse(std::string_view font_file);

    // The metrics at `pixel_size` pixels per em (at least 1).
    FontPixelMetrics at(int pixel_size) const;
};

}  // namespace lumenta
