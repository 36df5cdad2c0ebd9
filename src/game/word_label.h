#pragma once

#include <string>
#include <string_view>

#include "base/random.h"

namespace lumenta {

// The label of a word button with `stars` letters hidden: `stars` times a character position
// of the word is drawn (1 to its length, each equally likely), and the first occurrence of the
// letter at that position that is still shown in the label becomes "*". Letters are UTF-8
// characters. A letter already hidden everywhere changes nothing, so at most `stars` are hidden.
std::string masked_label(std::string_view word, int stars, Random& random);

}  // namespace lumenta
