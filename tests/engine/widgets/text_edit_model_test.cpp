// The edit model: cleaning of what comes in, editing over multi-byte characters, the
// selection and the length limit.
#include "engine/widgets/text_edit_model.h"

#include <gtest/gtest.h>

namespace lumenta {
namespace {

using Lines = TextEditModel::Lines;

TEST(TextEditModel, CleansWhatComesIn) {
    struct Case {
        const char* name;
        Lines lines;
        std::string in;
        std::string out;
    };
    // A malformed sequence becomes one replacement character, and good text after it is kept. Some
    // literals are split because a hex escape would otherwise swallow a following letter such as
    // "b". The control case passes its length of 6, since the string would else end at the
    // embedded zero. A \r\n pair counts as one break.
    const Case cases[] = {
        {"plain", Lines::kSingle, "hello", "hello"},
        {"accents kept", Lines::kSingle, "caf\xC3\xA9 \xF0\x9F\x98\x80",
         "caf\xC3\xA9 \xF0\x9F\x98\x80"},
        {"lone lead byte", Lines::kSingle,
         "a\xC3"
         "b",
         "a\xEF\xBF\xBD"
         "b"},
        {"stray continuation", Lines::kSingle, "\x80x", "\xEF\xBF\xBDx"},
        {"overlong slash", Lines::kSingle, "\xC0\xAF", "\xEF\xBF\xBD"},
        {"surrogate", Lines::kSingle, "\xED\xA0\x80", "\xEF\xBF\xBD"},
        {"controls dropped", Lines::kSingle,
         std::string("a\0b\x07"
                     "c\x7F",
                     6),
         "abc"},
        {"tab to space", Lines::kMulti, "a\tb", "a b"},
        {"breaks in a box", Lines::kMulti, "a\r\nb\rc\nd", "a\nb\nc\nd"},
        {"breaks in a line", Lines::kSingle, "a\r\nb\nc", "a b c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextEditModel m(c.lines);
        m.set_text(c.in);
        EXPECT_EQ(m.text(), c.out);
        // The caret is a byte offset, not a count of characters, and set_text leaves it at the
        // end.
        EXPECT_EQ(m.caret(), c.out.size());
    }
}

TEST(TextEditModel, EditsWholeCharacters) {
    TextEditModel m;
    m.set_text("a\xC3\xA9\xF0\x9F\x98\x80");  // a, é (2 bytes), emoji (4 bytes)
    EXPECT_TRUE(m.backspace());
    EXPECT_EQ(m.text(), "a\xC3\xA9");
    // Steps over both bytes of the accented letter, from 3 to 1.
    m.move_left(false);
    EXPECT_EQ(m.caret(), 1U);
    EXPECT_TRUE(m.delete_forward());
    EXPECT_EQ(m.text(), "a");
    // At the end there is nothing to delete, and the result says that the text did not change.
    EXPECT_FALSE(m.delete_forward());
    m.set_caret(0);
    EXPECT_FALSE(m.backspace());
    m.insert("\xC3\xB1");
    EXPECT_EQ(m.text(),
              "\xC3\xB1"
              "a");
    // A position inside a character falls back to its start.
    m.set_caret(1);
    EXPECT_EQ(m.caret(), 0U);
}

TEST(TextEditModel, SelectionIsReplacedOrRemoved) {
    TextEditModel m;
    m.set_text("hello world");
    m.set_caret(6);
    // The true keeps the other end of the selection at 6, so bytes 6 to 11 are selected.
    m.set_caret(11, true);
    EXPECT_EQ(m.selected_text(), "world");
    m.insert("there");
    EXPECT_EQ(m.text(), "hello there");
    EXPECT_FALSE(m.has_selection());

    m.select_all();
    EXPECT_TRUE(m.backspace());
    EXPECT_EQ(m.text(), "");

    m.set_text("abcd");
    // Two steps with selection go from 1 to 3. The plain move left then lands on the left edge, 1,
    // and not on 3 - 1 = 2.
    m.set_caret(1);
    m.move_right(true);
    m.move_right(true);
    EXPECT_EQ(m.selected_text(), "bc");
    // Without Shift an arrow collapses the selection to its edge.
    m.move_left(false);
    EXPECT_EQ(m.caret(), 1U);
    EXPECT_FALSE(m.has_selection());
}

TEST(TextEditModel, KeepsToTheLengthLimitInCharacters) {
    TextEditModel m(Lines::kSingle, 4);
    // Five characters of two bytes each are cut to four, so the limit of 4 does not count bytes.
    m.set_text("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
    EXPECT_EQ(m.text(), "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
    EXPECT_FALSE(m.insert("x"));
    // Replacing a selection makes room for as much as it frees.
    m.set_caret(0);
    // Bytes 0 to 4 hold two characters. Removing them leaves room for two, so "xyz" goes in as
    // "xy", and insert still returns true.
    m.set_caret(4, true);
    EXPECT_TRUE(m.insert("xyz"));
    EXPECT_EQ(m.text(), "xy\xC3\xA9\xC3\xA9");
}

}  // namespace
}  // namespace lumenta
