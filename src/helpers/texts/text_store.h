#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "helpers/texts/text_value.h"

namespace lumenta {

// The keyed-text store: per text key, a table of language code to text, kept only for the
// registered languages. It is filled from the translation file's CSV text once at start and
// only read afterwards.
class TextStore final {
  public:
    struct LanguageEntry {
        std::string name;
        std::string code;
    };

    // Registers `code` under its display name; a code registered twice keeps its first entry.
    void register_language(std::string name, std::string code);
    bool is_registered(std::string_view code) const;
    // The registered languages in the order of their registration.
    const std::vector<LanguageEntry>& languages() const { return languages_; }

    // Fills the store from CSV text: a header row of language codes after a first, unused
    // cell, then one row per key. Lines end with a line feed; empty lines are skipped;
    // columns of unregistered codes are dropped; a key's later row replaces its earlier one
    // whole. Invalid UTF-8 in a text is replaced by U+FFFD so that nothing downstream has to
    // cope with it. Returns the number of rows read.
    std::size_t load_csv(std::string_view csv_text);

    // The text of `key` in `code` with its placeholders filled from `values`; none when the
    // key or its text for that code is missing.
    std::optional<std::string> lookup(std::string_view key, std::string_view code,
                                      const TextValues& values = {}) const;

    // Every key held, in sorted order.
    std::vector<std::string> keys() const;

  private:
    std::vector<LanguageEntry> languages_;
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> texts_;
};

}  // namespace lumenta
