#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "puzzle/translation_table.h"

namespace lumenta {

// What touching a word button asks for, decided from the game language, the saved switch
// "englishDefinitions" and the language's translation table. Plain values; no service is
// called.
//
// - With the switch on and a language other than "en" (translation mode), and in "it" and
//   "ca" games whatever the switch, the word's English word is looked up in the table: when
//   there is one, its definition is asked for in "en"; when there is none, nothing is asked
//   and the answer box without a definition is shown at once.
// - Otherwise ("en", "es", "fr", "pt") the word itself is asked for in the game language.
struct LookupPlan {
    // The switch is on and the game language is not "en": the box shows the translation.
    bool translation_mode = false;
    // The word's English word from the table, when the plan went through the table and the
    // table has one.
    std::optional<std::string> english;
    // What `getDefinition` is called with; none when nothing is asked.
    std::optional<std::string> word;
    std::string language;
};

// The plan for `word` (unmasked, as listed) in a game of `language`. `translations` is the
// language's table, null for "en".
LookupPlan plan_lookup(std::string_view word, std::string_view language, bool english_definitions,
                       const TranslationTable* translations);

}  // namespace lumenta
