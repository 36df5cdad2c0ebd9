#pragma once

#include <string_view>

#include "puzzle/language.h"

namespace lumenta {

// The characters that fill the empty cells of a puzzle in `language`, as one UTF-8 text. Every
// character of the set is equally likely to be drawn.
std::string_view letter_set(Language language);

// Old spellings of names above, kept only until the callers outside src/base and src/puzzle
// use the new ones; then this block goes.
// NOLINTBEGIN(readability-identifier-naming)
inline std::string_view letterSet(Language language) {
    return letter_set(language);
}
// NOLINTEND(readability-identifier-naming)

}  // namespace lumenta
