#include "puzzle/puzzle_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace lumenta {
namespace {

using puzzle_text::cleanData;
using puzzle_text::Spaces;
using puzzle_text::split_lines;

TEST(SplitLines, FollowsTheSeparatorRules) {
    struct Case {
        std::string text;
        std::vector<std::string_view> pieces;
    };
    const Case cases[] = {
        {"", {}},
        {"\n", {}},
        {"abc", {"abc"}},
        {"ab\ncd\n", {"ab", "cd"}},      // a final separator adds no piece
        {"ab\n\ncd", {"ab", "", "cd"}},  // an empty line between two
        {"\nab", {"ab"}},                // a leading separator adds no piece
        {"\n\n", {""}},
        {"\n\nab\n\n", {"", "ab", ""}},
        {"a\r\nb", {"a\r", "b"}},  // "\r" is the caller's to remove
    };
    for (const Case& c : cases)
        EXPECT_EQ(split_lines(c.text), c.pieces) << ::testing::PrintToString(c.text);
}

TEST(CleanData, NormalisesGridAndListTexts) {
    struct Case {
        std::string text;
        Spaces spaces;
        std::optional<std::string> cleaned;
    };
    const Case cases[] = {
        {"ABC\nDEF\n", Spaces::kRemove, "ABC\nDEF"},
        {"A B\tC\r\n\r\n  \n D E \n", Spaces::kRemove, "ABC\nDE"},
        {"ICE CREAM\n\tSUN\tHAT \n", Spaces::kAllow, "ICE CREAM\nSUN HAT"},
        {"  \n\t\n\r\n", Spaces::kRemove, std::nullopt},
        {"  \n\t\n", Spaces::kAllow, std::nullopt},
        {"", Spaces::kRemove, std::nullopt},
        {"X\vY\f\n", Spaces::kRemove, "X\vY"},  // inner vertical tab stays, trailing form feed goes
        {"ÉTÉ\nCŒUR", Spaces::kRemove, "ÉTÉ\nCŒUR"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cleanData(c.text, c.spaces), c.cleaned) << ::testing::PrintToString(c.text);
    }
}

}  // namespace
}  // namespace lumenta
