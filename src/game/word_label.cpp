/*
 * Positions are drawn from the untouched word while the hiding happens in a copy, so a letter can
 * be drawn again after it is hidden.
 */
#include "game/word_label.h"

#include <vector>

#include "base/utf8.h"

namespace lumenta {

std::string masked_label(std::string_view word, int stars, Random& random) {
    static constexpr std::string_view kHidden = "*";
    const std::vector<std::string_view> letters = utf8::chars(word);
    std::vector<std::string_view> label = letters;
    if (letters.empty()) return {};
    for (int i = 0; i < stars; ++i) {
        const auto pos =
            static_cast<std::size_t>(random.between(1, static_cast<int>(letters.size())));
        // The letter counts, not its place: for "ANNA", drawing 4 and then 1 gives "*NNA" and then
        // "*NN*".
        const std::string_view letter = letters[pos - 1];
        for (std::string_view& shown : label) {
            if (shown == letter) {
                shown = kHidden;
                break;
            }
        }
    }
    std::string out;
    for (const std::string_view c : label) out += c;
    return out;
}

}  // namespace lumenta
