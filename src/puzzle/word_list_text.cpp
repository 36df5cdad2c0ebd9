/*
 * Cuts UTF-8 text into trimmed, non-empty lines for the word lists and the translation tables.
 */
#include "puzzle/word_list_text.h"

#include "puzzle/puzzle_text.h"

namespace lumenta::word_list_text {

std::vector<std::string> lines(std::string_view text) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    // substr clamps its length, so text shorter than the mark just compares unequal.
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        text.remove_prefix(kByteOrderMark.size());
    }
    const std::string plain = puzzle_text::without_carriage_returns(text);
    std::vector<std::string> out;
    for (const std::string_view line : puzzle_text::split_lines(plain)) {
        const std::string_view trimmed = puzzle_text::trim(line);
        // The pieces view the local `plain`, so each must be copied into a string before
        // returning.
        if (!trimmed.empty()) out.emplace_back(trimmed);
    }
    return out;
}

}  // namespace lumenta::word_list_text
