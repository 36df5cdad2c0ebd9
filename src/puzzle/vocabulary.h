#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_system.h"
#include "base/status.h"
#include "puzzle/language.h"
#include "puzzle/translation_table.h"

namespace lumenta {

// The game's word lists and translation tables, read from the resource directory the first time
// each is asked for and kept for the run. The files are "<name>.txt" (one word a line) and
// "<name>.tsv" (word, tab, gloss) in the folder "puzzle/words", where the names are
// "<code>_words" and "<code>_words_translate".
//
// A file that is missing or unreadable gives an empty list or table, and its status says why;
// the game keeps running. The vocabulary does not own the file system, which must outlive it.
class Vocabulary final {
  public:
    Vocabulary(FileSystem& files, std::filesystem::path resource_dir);

    // The word list of `language`, in file order. The reference stays valid as long as this
    // object lives.
    const std::vector<std::string>& words(Language language);

    // The translation table of `language`; English has none, so its table is always empty.
    const TranslationTable& translations(Language language);

    // The same for a language code; a code outside the six stands for English.
    const std::vector<std::string>& words(std::string_view code) {
        return words(language_or_english(code));
    }
    const TranslationTable& translations(std::string_view code) {
        return translations(language_or_english(code));
    }

    // How loading the language's list (or table) went; ok before the first request.
    Status words_status(Language language) const;
    Status translations_status(Language language) const;

    // "es_words", "en_words", ...
    static std::string word_list_name(Language language);
    // "es_words_translate", ...; the translation table's name for every language but English.
    static std::string translation_table_name(Language language);

    // Where a named word list or translation table lies under a resource directory.
    static std::filesystem::path word_list_path(const std::filesystem::path& resource_dir,
                                                Language language);
    static std::filesystem::path translation_table_path(const std::filesystem::path& resource_dir,
                                                        Language language);

  private:
    static std::size_t slot(Language language) { return static_cast<std::size_t>(language); }

    FileSystem& files_;
    std::filesystem::path resource_dir_;
    std::array<std::optional<std::vector<std::string>>, kAllLanguages.size()> lists_;
    std::array<std::optional<TranslationTable>, kAllLanguages.size()> tables_;
    std::array<Status, kAllLanguages.size()> list_status_;
    std::array<Status, kAllLanguages.size()> table_status_;
};

}  // namespace lumenta
