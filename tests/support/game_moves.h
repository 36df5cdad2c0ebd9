#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "game/game_params.h"
#include "puzzle/word_search.h"
#include "support/app_harness.h"

namespace lumenta::testing {

// The "state" part of the app's dump.
nlohmann::json state(AppHarness& h);

// A cell as a game dump writes it.
nlohmann::json cell(Cell c);

// Where `word` lies on the board of a game dump, first letter to last; a test failure (and an
// empty mark) when it is not on the board.
WordMark place_of(const nlohmann::json& state, const std::string& word);

// Starts the app straight in the game scene with `params` and lets its first frames pass.
void start_in_game(AppHarness& h, GameParams params);

// Where `word` lies on the board of a game dump, first letter to last (a word spelt backwards
// lies from its last letter to its first); none when it is not on the board.
std::optional<WordMark> place_of_word(const nlohmann::json& state, const std::string& word);

// Drags over `word` on the game board shown now, from its first letter to its last, with the
// position worked out from the puzzle text in the dump; false when the word is not on the board.
bool find_word(AppHarness& h, const std::string& word);

// The words listed in a game dump's `rawList`, in order.
std::vector<std::string> words_of(const nlohmann::json& state);

}  // namespace lumenta::testing
