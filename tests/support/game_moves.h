#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/app_harness.h"

namespace lumenta::testing {

// Drags over `word` on the game board shown now, from its first letter to its last, with the
// position worked out from the puzzle text in the dump; false when the word is not on the board.
bool find_word(AppHarness& h, const std::string& word);

// The words listed in a game dump's `rawList`, in order.
std::vector<std::string> words_of(const nlohmann::json& state);

}  // namespace lumenta::testing
