// Line breaking and caret geometry of editable texts, with characters 10 wide.
#include "engine/widgets/text_layout.h"

#include <gtest/gtest.h>

#include "engine/widgets/fixed_width_measurer.h"

namespace lumenta {
namespace {

// Checks a text layout from both sides: how a text is cut into lines for a wrap width, and how
// caret offsets map to lines and x positions and back. Each case builds a layout, sets its text
// and reads the result, with this helper copying the lines into strings that compare and print
// easily.
std::vector<std::string> lines_of(const TextLayout& l) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < l.lines().size(); ++i) out.emplace_back(l.line_text(i));
    return out;
}

TEST(TextLayout, BreaksLines) {
    testing::FixedWidthMeasurer m;
    struct Case {
        const char* name;
        float wrap;
        std::string text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"empty", 100, "", {""}},
        {"fits", 100, "hello", {"hello"}},
        {"after spaces", 100, "hello big world", {"hello big ", "world"}},
        {"trailing spaces hang", 50, "hello   ", {"hello   "}},
        {"long word by characters", 40, "abcdefghij", {"abcd", "efgh", "ij"}},
        {"paragraphs", 100, "one\n\ntwo", {"one", "", "two"}},
        {"no wrap width", 0, "a very long line indeed", {"a very long line indeed"}},
        {"multi-byte letters",
         30,
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
         {"\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The width is fixed at construction and the text set afterwards; a width of 0 turns
        // wrapping off.
        TextLayout l(m, TextStyle{}, c.wrap);
        l.set_text(c.text);
        EXPECT_EQ(lines_of(l), c.lines);
    }
}

TEST(TextLayout, MapsCaretPositions) {
    testing::FixedWidthMeasurer m;
    TextLayout l(m, TextStyle{}, 100);
    l.set_text("hello big world\nend");  // "hello big " | "world" | "end"
    // The lines start at offsets 0, 10 and 16; the line break itself is offset 15.
    ASSERT_EQ(l.lines().size(), 3U);
    EXPECT_EQ(l.line_of(0), 0U);
    EXPECT_EQ(l.line_of(9), 0U);
    EXPECT_EQ(l.line_of(10), 1U) << "a caret at a wrapping break stands on the later line";
    EXPECT_EQ(l.line_of(15), 1U) << "before the line break";
    EXPECT_EQ(l.line_of(16), 2U);
    // Offset 13 is three characters into a line that starts at 10, so 3 x 10.
    EXPECT_EQ(l.x_of(13), 30);
    // 24 is nearer to 20 than to 30: two characters past 10.
    EXPECT_EQ(l.index_at(1, 24), 12U) << "nearest boundary";
    EXPECT_EQ(l.index_at(1, 500), 15U);
    EXPECT_EQ(l.index_at(0, 500), 9U) << "stays on the first line, before its break";
    // An x left of the text is held to the line's start.
    EXPECT_EQ(l.index_at(2, -5), 16U);
}

}  // namespace
}  // namespace lumenta
