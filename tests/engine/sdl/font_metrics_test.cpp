// The font metrics the browser build lays texts out with, read from the font files themselves,
// against what the desktop font library reports for the same files: a line's height, ascent and
// line skip must agree at every size, or wrapped texts and everything placed under a text
// would sit differently in the two builds.
#include "engine/display/font_metrics.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace lumenta {
namespace {

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(FontMetrics, TheShippedFontsMeasureAsTheDesktopFontLibraryMeasuresThem) {
    ASSERT_EQ(TTF_Init(), 0);
    for (const char* font : {"ui-regular.ttf", "ui-bold.ttf", "board.ttf", "logo.ttf"}) {
        SCOPED_TRACE(font);
        const std::string path = std::string(LUMENTA_RESOURCE_DIR) + "/fonts/" + font;
        const auto design = FontDesignMetrics::parse(read_file(path));
        ASSERT_TRUE(design.has_value());
        for (int px = 4; px <= 160; px += 3) {
            TTF_Font* f = TTF_OpenFont(path.c_str(), px);
            ASSERT_NE(f, nullptr);
            const FontPixelMetrics m = design->at(px);
            EXPECT_EQ(m.height, TTF_FontHeight(f)) << px;
            EXPECT_EQ(m.ascent, TTF_FontAscent(f)) << px;
            EXPECT_EQ(m.line_skip, TTF_FontLineSkip(f)) << px;
            TTF_CloseFont(f);
        }
    }
    TTF_Quit();
}

TEST(FontMetrics, FilesThatAreNotFontsOrAreCutShortGiveNothing) {
    const std::string real = read_file(std::string(LUMENTA_RESOURCE_DIR) + "/fonts/ui-regular.ttf");
    ASSERT_TRUE(FontDesignMetrics::parse(real).has_value());
    // A table directory that points past the end, a cut file, another format, nothing.
    std::string lying = real.substr(0, 12 + 16 * 4);
    EXPECT_FALSE(FontDesignMetrics::parse(lying).has_value());
    EXPECT_FALSE(FontDesignMetrics::parse(real.substr(0, 11)).has_value());
    EXPECT_FALSE(FontDesignMetrics::parse(std::string("\x89PNG\r\n\x1a\n", 8) + real).has_value());
    EXPECT_FALSE(FontDesignMetrics::parse("").has_value());
    // A huge table count with few bytes behind it.
    std::string many = real.substr(0, 12);
    many[4] = '\xff';
    many[5] = '\xff';
    EXPECT_FALSE(FontDesignMetrics::parse(many).has_value());
}

}  // namespace
}  // namespace lumenta
