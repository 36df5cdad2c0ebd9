// What a touch on a word button asks for, by language and by the "englishDefinitions" switch.
#include "game/lookup_plan.h"

#include <gtest/gtest.h>

namespace lumenta {
namespace {

TEST(LookupPlan, AsksInTheGameLanguageOrForTheEnglishWordByTheTable) {
    const TranslationTable table = TranslationTable::parse(
        "ara\xC3\xB1"
        "a\tspider\ngat\tcat\n");
    struct Case {
        const char* word;
        const char* language;
        bool english_definitions;
        bool translation_mode;
        std::optional<std::string> english;
        std::optional<std::string> asked;
        const char* asked_in;
    };
    const Case cases[] = {
        // The four languages with definitions of their own ask in their own.
        {"ara\xC3\xB1"
         "a",
         "es", false, false, std::nullopt,
         "ara\xC3\xB1"
         "a",
         "es"},
        {"maison", "fr", false, false, std::nullopt, "maison", "fr"},
        {"casa", "pt", false, false, std::nullopt, "casa", "pt"},
        {"house", "en", false, false, std::nullopt, "house", "en"},
        // The switch asks for the English word's English definition, except in English.
        {"ara\xC3\xB1"
         "a",
         "es", true, true, "spider", "spider", "en"},
        {"house", "en", true, false, std::nullopt, "house", "en"},
        // Italian and Catalan always go through the table, without translation mode.
        {"gat", "ca", false, false, "cat", "cat", "en"},
        {"gat", "it", true, true, "cat", "cat", "en"},
        // No English word: nothing is asked.
        {"gos", "ca", false, false, std::nullopt, std::nullopt, ""},
        {"perro", "es", true, true, std::nullopt, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.word +
                     (c.english_definitions ? " switch on" : " switch off"));
        const bool english = std::string_view(c.language) == "en";
        const LookupPlan plan =
            plan_lookup(c.word, c.language, c.english_definitions, english ? nullptr : &table);
        EXPECT_EQ(plan.translation_mode, c.translation_mode);
        EXPECT_EQ(plan.english, c.english);
        EXPECT_EQ(plan.word, c.asked);
        if (c.asked) {
            EXPECT_EQ(plan.language, c.asked_in);
        }
    }
}

}  // namespace
}  // namespace lumenta
