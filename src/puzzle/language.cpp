/*
 * Translates between languages and their codes, with the switch as the one list of codes that both
 * directions use. Matching is exact, so "EN" yields no language from language_from_code and
 * English from language_or_english.
 */
#include "puzzle/language.h"

namespace lumenta {

std::string_view language_code(Language language) {
    switch (language) {
        case Language::kEs:
            return "es";
        case Language::kEn:
            return "en";
        case Language::kFr:
            return "fr";
        case Language::kIt:
            return "it";
        case Language::kPt:
            return "pt";
        case Language::kCa:
            return "ca";
    }
    // Reached only by a value outside the enumerators.
    return "en";
}

std::optional<Language> language_from_code(std::string_view code) {
    for (const Language language : kAllLanguages) {
        if (language_code(language) == code) return language;
    }
    return std::nullopt;
}

Language language_or_english(std::string_view code) {
    return language_from_code(code).value_or(Language::kEn);
}

}  // namespace lumenta
