// Cleaning and splitting of puzzle texts, the UTF-8 operations and the word-list readers, on
// arbitrary bytes. The first byte chooses whether spaces are kept.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/utf8.h"
#include "fuzz_check.h"
#include "puzzle/puzzle_text.h"
#include "puzzle/translation_table.h"
#include "puzzle/word_list_text.h"

using namespace lumenta;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // Only the lowest bit of the first byte counts: 0x31 keeps spaces, 0x30 removes them.
    const auto spaces =
        (data[0] & 1U) != 0 ? puzzle_text::Spaces::kAllow : puzzle_text::Spaces::kRemove;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    std::size_t joined = 0;
    const auto pieces = puzzle_text::split_lines(text);
    for (const auto piece : pieces) {
        FUZZ_CHECK(piece.find('\n') == std::string_view::npos);
        joined += piece.size();
    }
    // Pieces are cut at newlines, so n pieces need at least n - 1 of them in the input: "ab\ncd"
    // gives 4 + 1 <= 5. The test for no pieces keeps the unsigned size() - 1 from wrapping round.
    FUZZ_CHECK(joined + (pieces.empty() ? 0 : pieces.size() - 1) <= text.size());

    if (const auto cleaned = puzzle_text::cleanData(text, spaces)) {
        FUZZ_CHECK(!cleaned->empty());
        FUZZ_CHECK(cleaned->find('\r') == std::string::npos);
        FUZZ_CHECK(cleaned->find('\t') == std::string::npos);
        if (spaces == puzzle_text::Spaces::kRemove)
            FUZZ_CHECK(cleaned->find(' ') == std::string::npos);
        for (const auto line : puzzle_text::split_lines(*cleaned)) {
            FUZZ_CHECK(!line.empty());
            FUZZ_CHECK(puzzle_text::trim(line) == line);
        }
        // Cleaning must settle in one pass. The result is compared as an optional, so a second
        // pass that refuses the cleaned text fails here too.
        FUZZ_CHECK(puzzle_text::cleanData(*cleaned, spaces) == cleaned);
    }

    std::string rebuilt;
    const auto characters = utf8::chars(text);
    for (const auto ch : characters) rebuilt.append(ch);
    // The characters must cover every byte in order, invalid UTF-8 included, or the rebuilt text
    // would differ.
    FUZZ_CHECK(rebuilt == text);
    FUZZ_CHECK(characters.size() == utf8::length(text));
    // Upper-casing may change the number of bytes, but not the number of characters.
    FUZZ_CHECK(utf8::length(utf8::upper(text)) == characters.size());
    FUZZ_CHECK(utf8::reverse(text).size() == text.size());
    // The cut is counted in characters, not bytes: five characters split into two and three, and
    // an empty text into two empty halves.
    const std::size_t cut = characters.size() / 2;
    FUZZ_CHECK(std::string(utf8::sub(text, 0, cut)) + std::string(utf8::sub(text, cut)) == text);
    // back() needs at least one character. That character is known to occur, so find must succeed,
    // and replacing it with itself must change nothing.
    if (!characters.empty()) {
        FUZZ_CHECK(utf8::find(text, characters.back()).has_value());
        FUZZ_CHECK(utf8::replace(text, characters.back(), characters.back()) == text);
    }
    (void)utf8::is_valid(text);

    for (const auto& entry : word_list_text::lines(text)) {
        FUZZ_CHECK(!entry.empty() && entry.find('\n') == std::string::npos);
    }
    (void)TranslationTable::parse(text);
    return 0;
}
