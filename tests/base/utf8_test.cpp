/*
 * Pins down text handling that counts in characters, not bytes, and that must also cope with bytes
 * that are not UTF-8. Splitting is the base: length, sub, reverse and find all have to agree with
 * the pieces chars gives. Fixed examples come first, and the random rounds at the end then check
 * that the operations fit together, on valid text and on arbitrary bytes.
 */
#include "base/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/random.h"

namespace lumenta {
namespace {

TEST(Utf8, CountsCharactersNotBytes) {
    struct Case {
        std::string text;
        std::size_t length;
    };
    // Broken bytes are grouped and not dropped: continuation bytes join what stands before them,
    // so "\xff\x80" is one character and so is "\x80\x80" at the start of a text. "corazón" takes
    // eight bytes for its seven characters.
    const Case cases[] = {
        {"", 0},
        {"casa", 4},
        {"corazón", 7},
        {"cœur", 4},
        {"presqu’île", 10},
        {"😀a", 2},
        {"\xff\x80"
         "a",
         2},
        {"\x80\x80", 1},
        {"a\xcc\x81", 2},  // a combining accent is a character of its own
    };
    for (const Case& c : cases) EXPECT_EQ(utf8::length(c.text), c.length) << c.text;
}

TEST(Utf8, SplitsSubstringsAndReversesByCharacter) {
    const std::string word = "niño";
    // The pieces are views into `word`, which has to live as long as they are used.
    EXPECT_EQ(utf8::chars(word), (std::vector<std::string_view>{"n", "i", "ñ", "o"}));
    // The arguments are a start and a count, both in characters and counted from zero. A start
    // past the end gives an empty text, and a count that is too large stops at the end.
    EXPECT_EQ(utf8::sub(word, 1, 2), "iñ");
    EXPECT_EQ(utf8::sub(word, 2), "ño");
    EXPECT_EQ(utf8::sub(word, 9, 2), "");
    EXPECT_EQ(utf8::sub(word, 3, 100), "o");
    EXPECT_EQ(utf8::reverse("corazón"), "nózaroc");
    EXPECT_EQ(utf8::reverse("presqu’île"), "elî’uqserp");
}

TEST(Utf8, UpperCasesLatinLettersOfTheSixLanguages) {
    EXPECT_EQ(utf8::upper("àáâãçèéêëíîïñòóôõúùûüœÿ"), "ÀÁÂÃÇÈÉÊËÍÎÏÑÒÓÔÕÚÙÛÜŒŸ");
    EXPECT_EQ(utf8::upper("corazón, l’été"), "CORAZÓN, L’ÉTÉ");
    // In Latin-1 a capital mostly lies 0x20 below its small letter, but "÷" lies as far above "×"
    // and neither is a letter, so a bare shift would spoil it. "ß" is left as it is too.
    EXPECT_EQ(utf8::upper("ßÉ÷1-"), "ßÉ÷1-");
    EXPECT_EQ(utf8::upper("ąćęłńśźżčšžıľ"), "ĄĆĘŁŃŚŹŻČŠŽIĽ");
    // The literal is split because "a" is a hex digit and would otherwise be read as part of the
    // \xc3 escape. The lone lead byte must not swallow the letter after it, which is still put in
    // capitals.
    EXPECT_EQ(utf8::upper("\xc3"
                          "a\xff"),
              "\xc3"
              "A\xff");
}

TEST(Utf8, KnowsLatinLetters) {
    for (const char* letter : {"a", "Z", "é", "Ñ", "œ", "ÿ", "Ł"}) {
        EXPECT_TRUE(utf8::is_latin_letter(letter)) << letter;
    }
    for (const char* other : {"1", "-", "/", "×", "÷", "’", "😀", "\xc3", ""}) {
        EXPECT_FALSE(utf8::is_latin_letter(other)) << other;
    }
}

TEST(Utf8, FindsWholeCharactersAtCharacterPositions) {
    EXPECT_EQ(utf8::find("ñandú y ñu", "ñ"), 0U);
    // Positions are characters: the second "ñ" is at 8, though it starts at byte 10, because the
    // first "ñ" and the "ú" take two bytes each.
    EXPECT_EQ(utf8::find("ñandú y ñu", "ñ", 1), 8U);
    EXPECT_EQ(utf8::find("ñandú y ñu", "dú"), 3U);
    EXPECT_EQ(utf8::find("abc", "d"), std::nullopt);
    // Differs from std::string::find, which finds an empty text at once; replace below relies on
    // the same idea and leaves the text alone.
    EXPECT_EQ(utf8::find("abc", ""), std::nullopt);
    EXPECT_EQ(utf8::find("abc", "c", 7), std::nullopt);
    // A lone lead byte matches only where it is a whole character, not the start of "é".
    EXPECT_EQ(utf8::find("é\xc3", "\xc3"), 1U);
    // Patterns are plain text, never patterns.
    EXPECT_EQ(utf8::find("a.b%c", "%c"), 3U);
}

TEST(Utf8, ReplacesEveryPlainOccurrence) {
    EXPECT_EQ(utf8::replace("aña aña", "ñ", "%C3%B1"), "a%C3%B1a a%C3%B1a");
    // Goes from left to right without overlap: the first two letters become "b", and the one left
    // over is too short to match.
    EXPECT_EQ(utf8::replace("aaa", "aa", "b"), "ba");
    EXPECT_EQ(utf8::replace("abc", "", "x"), "abc");
    EXPECT_EQ(utf8::replace("é\xc3", "\xc3", "x"), "éx");
}

TEST(Utf8, ValidatesWellFormedText) {
    for (const char* good : {"", "abc", "corazón", "😀", "\xef\xbf\xbf"}) {
        EXPECT_TRUE(utf8::is_valid(good)) << good;
    }
    // In order: a continuation byte alone, "/" in an overlong form, a cut character, a surrogate,
    // a value above U+10FFFF, a five-byte form, and a byte that UTF-8 never uses.
    for (const char* bad : {"\x80", "\xc0\xaf", "\xc3", "\xed\xa0\x80", "\xf4\x90\x80\x80",
                            "\xf8\x88\x80\x80\x80", "a\xffz"}) {
        EXPECT_FALSE(utf8::is_valid(bad)) << bad;
    }
}

TEST(Utf8, FindsControlCharactersOfC0DelAndC1) {
    using namespace std::string_literals;
    // The s suffix keeps the zero byte inside the first text, which a plain C string would end at.
    // C1 controls are written as 0xC2 and a byte from 0x80 to 0x9F.
    for (const std::string& control :
         {"a\0b"s, "\x01"s, "tab\t"s, "\x1f"s, "del\x7f"s, "\xc2\x80"s, "x\xc2\x9fy"s}) {
        EXPECT_TRUE(utf8::has_control_character(control)) << control;
    }
    // U+00A0 and U+00E9 share the lead byte 0xC2 or follow it, and are not controls.
    for (const std::string& plain : {""s, "Ana"s, "\xc2\xa0"s, "Jos\xc3\xa9"s, "~ \xe2\x80\x85"s}) {
        EXPECT_FALSE(utf8::has_control_character(plain)) << plain;
    }
}

// Whatever the bytes, splitting loses none of them and the operations stay consistent.
TEST(Utf8, ReversingValidTextTwiceGivesItBack) {
    Random random(3);
    // Whole characters only, so the text is valid by construction. Broken bytes could not promise
    // the way back, since a stray continuation byte may join another neighbour once the order is
    // turned.
    const char* pool[] = {"a", "ñ", "’", "😀", "œ", " ", "\n"};
    for (int round = 0; round < 500; ++round) {
        std::string text;
        for (int i = random.between(0, 12); i > 0; --i) text += pool[random.between(0, 6)];
        ASSERT_EQ(utf8::reverse(utf8::reverse(text)), text);
        ASSERT_TRUE(utf8::is_valid(text));
    }
}

TEST(Utf8, ArbitraryBytesSurviveEveryOperation) {
    Random random(7);
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        const int size = random.between(0, 24);
        for (int i = 0; i < size; ++i) {
            // Mostly the bytes that make UTF-8 interesting.
            constexpr unsigned char kBytes[] = {'a',  'Z',  0x00, 0x80, 0xBF, 0xC3, 0xA9,
                                                0xE2, 0x80, 0x99, 0xF0, 0x9F, 0xFF, 0xC0};
            text.push_back(static_cast<char>(kBytes[random.between(0, 13)]));
        }
        std::string joined;
        for (const auto ch : utf8::chars(text)) joined.append(ch);
        ASSERT_EQ(joined, text);
        ASSERT_EQ(utf8::chars(text).size(), utf8::length(text));
        ASSERT_EQ(utf8::reverse(text).size(), text.size());
        // Compares characters and not bytes, because a capital can be shorter: "ı" takes two bytes
        // and "I" one.
        ASSERT_EQ(utf8::length(utf8::upper(text)), utf8::length(text));
        // Drawn from the size in bytes, so it can exceed the number of characters. Then the first
        // part is the whole text and the second is empty, and the sum must still hold.
        const std::size_t cut = static_cast<std::size_t>(random.between(0, size));
        ASSERT_EQ(std::string(utf8::sub(text, 0, cut)) + std::string(utf8::sub(text, cut)), text);
        // An empty text has no first character, and looking for an empty pattern finds nothing.
        if (!text.empty()) {
            const std::string first(utf8::sub(text, 0, 1));
            ASSERT_EQ(utf8::find(text, first), 0U);
            ASSERT_EQ(utf8::replace(text, first, first), text);
        }
    }
}

}  // namespace
}  // namespace lumenta
