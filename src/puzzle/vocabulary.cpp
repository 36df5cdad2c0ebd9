/*
 * Loads each language's word list and translation table on first request and keeps them in arrays
 * indexed by language. An optional tells "not asked for yet" from "loaded but empty", and a
 * parallel status array keeps the result of the read.
 */
#include "puzzle/vocabulary.h"

#include <utility>

#include "puzzle/word_list_text.h"

namespace lumenta {

Vocabulary::Vocabulary(FileSystem& files, std::filesystem::path resource_dir)
    : files_(files), resource_dir_(std::move(resource_dir)) {}

std::string Vocabulary::word_list_name(Language language) {
    // The table name and both file names build on this one, so a change here moves the list and
    // the table together.
    return std::string(language_code(language)) + "_words";
}

std::string Vocabulary::translation_table_name(Language language) {
    return word_list_name(language) + "_translate";
}

std::filesystem::path Vocabulary::word_list_path(const std::filesystem::path& resource_dir,
                                                 Language language) {
    return resource_dir / "puzzle" / "words" / (word_list_name(language) + ".txt");
}

std::filesystem::path Vocabulary::translation_table_path(const std::filesystem::path& resource_dir,
                                                         Language language) {
    return resource_dir / "puzzle" / "words" / (translation_table_name(language) + ".tsv");
}

const std::vector<std::string>& Vocabulary::words(Language language) {
    auto& list = lists_[slot(language)];
    // A failed read also fills the slot, with an empty list, so the file is not tried again in
    // this object's life. Filling one slot leaves the others where they are, which keeps
    // references handed out earlier valid.
    if (!list) {
        std::string text;
        list_status_[slot(language)] = files_.read(word_list_path(resource_dir_, language), text);
        // Drops whatever a failed read may have left in `text`, so that no partial list is kept.
        if (!list_status_[slot(language)].ok()) text.clear();
        list = word_list_text::lines(text);
    }
    return *list;
}

const TranslationTable& Vocabulary::translations(Language language) {
    auto& table = tables_[slot(language)];
    if (!table) {
        std::string text;
        // English reads no file: its table is parsed from empty text and its status stays as
        // constructed.
        if (language != Language::kEn) {
            table_status_[slot(language)] =
                files_.read(translation_table_path(resource_dir_, language), text);
            if (!table_status_[slot(language)].ok()) text.clear();
        }
        table = TranslationTable::parse(text);
    }
    return *table;
}

Status Vocabulary::words_status(Language language) const {
    return list_status_[slot(language)];
}

Status Vocabulary::translations_status(Language language) const {
    return table_status_[slot(language)];
}

}  // namespace lumenta
