#pragma once

#include <string>
#include <string_view>
#include <vector>

// The plain-text form of the shipped word lists and translation tables: UTF-8, one entry a line.
namespace lumenta::word_list_text {

// The lines of `text` with "\r" removed, a leading byte-order mark dropped and each line trimmed
// of white space at its ends. Empty lines are left out; order and repeats are kept.
std::vector<std::string> lines(std::string_view text);

}  // namespace lumenta::word_list_text
