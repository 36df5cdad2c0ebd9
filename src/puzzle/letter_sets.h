#pragma once

#include <string_view>

#include "puzzle/language.h"

namespace lumenta {

// The characters that fill the empty cells of a puzzle in `language`, as one UTF-8 text. Every
// character of the set is equally likely to be drawn.
std::string_view letter_set(Language language);

}  // namespace lumenta
