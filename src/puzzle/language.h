#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace lumenta {

// The six game languages. The code selects the word list, the letter set and the translation
// table of a puzzle.
enum class Language { kEs, kEn, kFr, kIt, kPt, kCa };

inline constexpr std::array<Language, 6> kAllLanguages = {
    Language::kEs, Language::kEn, Language::kFr, Language::kIt, Language::kPt, Language::kCa};

// The two-letter code: "es", "en", "fr", "it", "pt" or "ca".
std::string_view language_code(Language language);

// The language of an exact code, or nothing for any other text.
std::optional<Language> language_from_code(std::string_view code);

// The language of `code`, English for any text that is not one of the six codes.
Language language_or_english(std::string_view code);

}  // namespace lumenta
