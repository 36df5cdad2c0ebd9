#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace lumenta {

// A language's map from a list word (lower case, as in its word list) to a short English gloss.
class TranslationTable final {
  public:
    TranslationTable() = default;

    // Reads the table's text: one entry a line, the word, a tab, the gloss. "\r" is dropped, both
    // parts are trimmed of white space at their ends, and a line without a tab, with an empty
    // word or an empty gloss is skipped. When a word appears twice the first entry counts.
    static TranslationTable parse(std::string_view text);

    // The word's gloss, or nothing when the table has no entry for it (exact text).
    std::optional<std::string_view> gloss(std::string_view word) const;

    std::size_t size() const { return glosses_.size(); }
    bool empty() const { return glosses_.empty(); }

  private:
    // Looking up with a string_view needs a transparent hash.
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };
    std::unordered_map<std::string, std::string, Hash, std::equal_to<>> glosses_;
};

}  // namespace lumenta
