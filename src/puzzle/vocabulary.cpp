#include "puzzle/vocabulary.h"

#include <utility>

#include "puzzle/word_list_text.h"

namespace lumenta {

Vocabulary::Vocabulary(FileSystem& files, std::filesystem::path resourceDir)
    : files_(files), resourceDir_(std::move(resourceDir)) {}

std::string Vocabulary::wordListName(Language language) {
    return std::string(languageCode(language)) + "_words";
}

std::string Vocabulary::translationTableName(Language language) {
    return wordListName(language) + "_translate";
}

std::filesystem::path Vocabulary::wordListPath(const std::filesystem::path& resourceDir,
                                               Language language) {
    return resourceDir / "puzzle" / "words" / (wordListName(language) + ".txt");
}

std::filesystem::path Vocabulary::translationTablePath(const std::filesystem::path& resourceDir,
                                                       Language language) {
    return resourceDir / "puzzle" / "words" / (translationTableName(language) + ".tsv");
}

const std::vector<std::string>& Vocabulary::words(Language language) {
    auto& list = lists_[slot(language)];
    if (!list) {
        std::string text;
        listStatus_[slot(language)] = files_.read(wordListPath(resourceDir_, language), text);
        if (!listStatus_[slot(language)].ok()) text.clear();
        list = word_list_text::lines(text);
    }
    return *list;
}

const TranslationTable& Vocabulary::translations(Language language) {
    auto& table = tables_[slot(language)];
    if (!table) {
        std::string text;
        if (language != Language::kEn) {
            tableStatus_[slot(language)] =
                files_.read(translationTablePath(resourceDir_, language), text);
            if (!tableStatus_[slot(language)].ok()) text.clear();
        }
        table = TranslationTable::parse(text);
    }
    return *table;
}

Status Vocabulary::wordsStatus(Language language) const {
    return listStatus_[slot(language)];
}

Status Vocabulary::translationsStatus(Language language) const {
    return tableStatus_[slot(language)];
}

}  // namespace lumenta
