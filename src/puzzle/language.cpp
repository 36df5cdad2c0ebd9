#include "puzzle/language.h"

namespace lumenta {

std::string_view languageCode(Language language) {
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
    return "en";
}

std::optional<Language> languageFromCode(std::string_view code) {
    for (const Language language : kAllLanguages) {
        if (languageCode(language) == code) return language;
    }
    return std::nullopt;
}

Language languageOrEnglish(std::string_view code) {
    return languageFromCode(code).value_or(Language::kEn);
}

}  // namespace lumenta
