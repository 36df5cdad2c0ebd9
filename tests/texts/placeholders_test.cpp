/*
 * Checks fill_placeholders against a table of texts, values and results. A name between two ##
 * marks is replaced when it has a value, and everything else must come through unchanged.
 */
#include "helpers/texts/placeholders.h"

#include <gtest/gtest.h>

namespace lumenta {
namespace {

struct PlaceholderCase {
    const char* name;
    const char* text;
    TextValues values;
    const char* expected;
};

TEST(PlaceholdersTest, FillsNamedPlaceholders) {
    // In "##x##var##" the name x has no value, so its closing mark must still be free to open
    // ##var##: the result is "##x" followed by "v". Filling is a single pass, so a value that
    // itself looks like a placeholder stays as it is.
    const PlaceholderCase cases[] = {
        {"twice", "##var## and ##var##", {{"var", "x"}}, "x and x"},
        {"no placeholder", "plain text", {{"var", "x"}}, "plain text"},
        {"no values", "keep ##var##", {}, "keep ##var##"},
        {"a name without a value stays", "##a## ##b##", {{"a", "1"}}, "1 ##b##"},
        {"whole numbers as digits", "##n## points", {{"n", 120}}, "120 points"},
        {"negative numbers", "##n##", {{"n", -3}}, "-3"},
        {"several names", "##who## has ##n##", {{"who", "Ana"}, {"n", 7}}, "Ana has 7"},
        {"a value is not filled again", "##a##", {{"a", "##b##"}, {"b", "no"}}, "##b##"},
        {"a stray mark before a placeholder", "##x##var##", {{"var", "v"}}, "##xv"},
        {"an unclosed mark", "50 ## ##var", {{"var", "v"}}, "50 ## ##var"},
        {"the empty name", "####", {{"", "e"}}, "e"},
        {"multi-byte text around", "«##var##»", {{"var", "é"}}, "«é»"},
    };
    for (const PlaceholderCase& c : cases) {
        EXPECT_EQ(fill_placeholders(c.text, c.values), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace lumenta
