/*
 * Parses word-tab-gloss lines into a hash map and answers lookups from it.
 */
#include "puzzle/translation_table.h"

#include "puzzle/puzzle_text.h"
#include "puzzle/word_list_text.h"

namespace lumenta {

TranslationTable TranslationTable::parse(std::string_view text) {
    TranslationTable table;
    for (const std::string& line : word_list_text::lines(text)) {
        // Only the first tab splits the line, so a later tab stays inside the gloss.
        const auto tab = line.find('\t');
        if (tab == std::string::npos) continue;
        const std::string_view view = line;
        const std::string_view word = puzzle_text::trim(view.substr(0, tab));
        const std::string_view gloss = puzzle_text::trim(view.substr(tab + 1));
        if (word.empty() || gloss.empty()) continue;
        // try_emplace leaves an existing key alone: of "sol", tab, "sun" and then "sol", tab,
        // "sunshine", the table keeps "sun".
        table.glosses_.try_emplace(std::string(word), gloss);
    }
    return table;
}

std::optional<std::string_view> TranslationTable::gloss(std::string_view word) const {
    const auto it = glosses_.find(word);
    if (it == glosses_.end()) return std::nullopt;
    // The view points into the stored string, so it must not be used after the table is gone.
    return std::string_view(it->second);
}

}  // namespace lumenta
