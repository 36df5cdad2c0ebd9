/*
 * Loads word lists and translation tables from a fixture folder through Vocabulary and checks
 * their contents, the fallback for unknown languages and the status kept beside each result. The
 * last test exercises the line reader on its own, with text given in memory.
 */
#include "puzzle/vocabulary.h"

#include <gtest/gtest.h>

#include "base/file_system.h"
#include "puzzle/word_list_text.h"
#include "puzzle_test_support.h"

namespace lumenta {
namespace {

TEST(Vocabulary, LoadsEachListOnceFromTheResources) {
    DiskFileSystem disk;
    Vocabulary vocabulary(disk, test_support::fixtures());
    for (const Language language : kAllLanguages) {
        const auto& words = vocabulary.words(language);
        EXPECT_GE(words.size(), 40U) << language_code(language);
        // Equal addresses show that a second call returns the stored list and does not build
        // another.
        EXPECT_EQ(&vocabulary.words(language), &words);
        EXPECT_TRUE(vocabulary.words_status(language).ok());
    }
    EXPECT_EQ(vocabulary.words(Language::kEs).front(), "casa");
    EXPECT_EQ(&vocabulary.words("pt"), &vocabulary.words(Language::kPt));
    // An unknown language code falls back to the English list.
    EXPECT_EQ(&vocabulary.words("klingon"), &vocabulary.words(Language::kEn));
    EXPECT_EQ(Vocabulary::word_list_name(Language::kCa), "ca_words");
    EXPECT_EQ(Vocabulary::translation_table_name(Language::kPt), "pt_words_translate");
}

// Missing files show only in the status; the accessors still return usable, empty containers.
TEST(Vocabulary, AMissingFileGivesAnEmptyListAndSaysWhy) {
    DiskFileSystem disk;
    Vocabulary vocabulary(disk, test_support::fixtures() + "/nowhere");
    EXPECT_TRUE(vocabulary.words(Language::kFr).empty());
    EXPECT_EQ(vocabulary.words_status(Language::kFr).code(), Status::Code::kNotFound);
    EXPECT_TRUE(vocabulary.translations(Language::kFr).empty());
    EXPECT_EQ(vocabulary.translations_status(Language::kFr).code(), Status::Code::kNotFound);
}

TEST(Vocabulary, TranslationTablesGiveGlosses) {
    DiskFileSystem disk;
    Vocabulary vocabulary(disk, test_support::fixtures());
    const TranslationTable& es = vocabulary.translations(Language::kEs);
    EXPECT_EQ(es.gloss("casa"), "house");  // the first of two entries counts
    EXPECT_EQ(es.gloss("árbol"), "tree");
    EXPECT_EQ(es.gloss("gato"), "cat");
    EXPECT_EQ(es.gloss("sin-glosa"), std::nullopt);
    // Lookup is case-sensitive, so the capital letter misses "casa".
    EXPECT_EQ(es.gloss("Casa"), std::nullopt);
    EXPECT_EQ(es.size(), 4U);
    // English has no glosses and still reports ok, unlike a table whose file is missing.
    EXPECT_TRUE(vocabulary.translations(Language::kEn).empty());
    EXPECT_TRUE(vocabulary.translations_status(Language::kEn).ok());
}

TEST(WordListText, ReadsOneEntryALine) {
    // The literal is split after the byte order mark because "c" and "a" are hex digits and would
    // otherwise be read as part of the \xBF escape.
    EXPECT_EQ(word_list_text::lines("\xEF\xBB\xBF"
                                    "casa\r\n\r\n  perro \n\tgato\t\nniño"),
              (std::vector<std::string>{"casa", "perro", "gato", "niño"}));
    EXPECT_TRUE(word_list_text::lines("").empty());
    EXPECT_TRUE(word_list_text::lines("\n \n\r\n").empty());
}

}  // namespace
}  // namespace lumenta
