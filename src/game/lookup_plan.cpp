/*
 * Decides which word and language a definition lookup uses: the word as it stands in the game
 * language, or its gloss from the translation table in English.
 */
#include "game/lookup_plan.h"

namespace lumenta {
namespace {

constexpr std::string_view kEnglish = "en";

// The languages the backend has definitions in, besides English.
bool asked_in_own_language(std::string_view language) {
    return language == kEnglish || language == "es" || language == "fr" || language == "pt";
}

}  // namespace

LookupPlan plan_lookup(std::string_view word, std::string_view language, bool english_definitions,
                       const TranslationTable* translations) {
    LookupPlan plan;
    plan.translation_mode = english_definitions && language != kEnglish;
    // An "es" game comes here only with the switch on, an "it" game either way; without a gloss
    // `word` stays unset and `language` empty.
    if (plan.translation_mode || !asked_in_own_language(language)) {
        if (translations != nullptr) {
            if (const auto gloss = translations->gloss(word)) plan.english = std::string(*gloss);
        }
        if (plan.english) {
            plan.word = plan.english;
            plan.language = std::string(kEnglish);
        }
        return plan;
    }
    plan.word = std::string(word);
    plan.language = std::string(language);
    return plan;
}

}  // namespace lumenta
