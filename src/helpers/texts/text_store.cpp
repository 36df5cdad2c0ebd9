/*
 * Parses the CSV text into a map from key to per-language texts and answers look-ups from it.
 * Languages have to be registered before the CSV is loaded, because the header row is checked
 * against them and a column whose code is unknown at that moment is dropped. Keys and texts are
 * made valid UTF-8 while loading, whereas placeholders are filled at each look-up, so the stored
 * texts keep their markers.
 */
#include "helpers/texts/text_store.h"

#include <algorithm>

#include "base/utf8.h"
#include "helpers/texts/csv_line.h"
#include "helpers/texts/placeholders.h"

namespace lumenta {
namespace {

constexpr char kLineFeed = '\n';
constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// `text` with every byte that does not begin a well-formed character replaced by U+FFFD.
std::string valid_utf8(std::string_view text) {
    if (utf8::is_valid(text)) return std::string(text);
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::string_view character = text.substr(pos, utf8::char_size(text, pos));
        if (utf8::is_valid(character)) {
            out.append(character);
            pos += character.size();
        } else {
            out.append(kReplacementCharacter);
            // Moving on by a single byte keeps a good character that follows a bad one: the bytes
            // FF 41 become U+FFFD and then "A".
            ++pos;
        }
    }
    return out;
}

}  // namespace

void TextStore::register_language(std::string name, std::string code) {
    if (is_registered(code)) return;
    languages_.push_back({std::move(name), std::move(code)});
}

bool TextStore::is_registered(std::string_view code) const {
    return std::any_of(languages_.begin(), languages_.end(),
                       [code](const LanguageEntry& e) { return e.code == code; });
}

std::size_t TextStore::load_csv(std::string_view csv_text) {
    // Column position to language code; an empty code marks a dropped column.
    std::vector<std::string> columns;
    bool header_read = false;
    std::size_t rows = 0;
    std::size_t pos = 0;
    while (pos < csv_text.size()) {
        std::size_t end = csv_text.find(kLineFeed, pos);
        // A last line without a line feed runs to the end of the text; `pos` then lands one past
        // the size, which ends the loop.
        if (end == std::string_view::npos) end = csv_text.size();
        const std::string_view line = csv_text.substr(pos, end - pos);
        pos = end + 1;
        if (line.empty()) continue;
        std::vector<std::string> cells = split_csv_line(line);
        if (!header_read) {
            header_read = true;
            for (std::size_t i = 1; i < cells.size(); ++i) {
                // Dropped columns keep their place, so that cell `i` of a row still belongs to
                // `columns[i - 1]`: with "xx" unregistered, the header "key,fr,xx,en" gives "fr",
                // "", "en".
                columns.push_back(is_registered(cells[i]) ? cells[i] : std::string());
            }
            continue;
        }
        std::map<std::string, std::string, std::less<>> row;
        // Cells beyond the header's columns are ignored, and a short row leaves its remaining
        // languages without an entry, so their look-up finds none.
        for (std::size_t i = 1; i < cells.size() && i - 1 < columns.size(); ++i) {
            if (!columns[i - 1].empty()) row[columns[i - 1]] = valid_utf8(cells[i]);
        }
        texts_[valid_utf8(cells[0])] = std::move(row);
        // Counts lines, not distinct keys: a repeated key adds to the result again.
        ++rows;
    }
    return rows;
}

std::optional<std::string> TextStore::lookup(std::string_view key, std::string_view code,
                                             const TextValues& values) const {
    const auto entry = texts_.find(key);
    if (entry == texts_.end()) return std::nullopt;
    const auto text = entry->second.find(code);
    if (text == entry->second.end()) return std::nullopt;
    return fill_placeholders(text->second, values);
}

std::vector<std::string> TextStore::keys() const {
    std::vector<std::string> out;
    out.reserve(texts_.size());
    for (const auto& [key, texts] : texts_) out.push_back(key);
    return out;
}

}  // namespace lumenta
