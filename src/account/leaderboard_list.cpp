/*
 * Turns an answer body into leaderboard entries: list_of_body repairs the bytes, parses them and
 * walks down to the array, entries_of reads its items, and clean_name and id_at vet the text
 * fields. A fault in the envelope costs the whole list, while a fault in one field only leaves
 * that field none. Nothing is kept between calls.
 */
#include "account/leaderboard_list.h"

#include <nlohmann/json.hpp>

#include "account/answer_json.h"
#include "base/utf8.h"

namespace lumenta::leaderboard_list {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Characters a name never shows: controls, the marks that reorder or isolate text, which
// would let a name run over the columns beside it, and the skin-tone modifiers of emoji, which
// without emoji shaping stand as a swatch of their own after the emoji they modify.
bool dropped_from_names(std::uint32_t cp) {
    // U+200D, the joiner inside emoji sequences, is in none of these ranges and stays in the name.
    return cp < 0x20U || (cp >= 0x7FU && cp <= 0x9FU) || cp == 0x200EU || cp == 0x200FU ||
           (cp >= 0x2028U && cp <= 0x202EU) || (cp >= 0x2066U && cp <= 0x2069U) || cp == 0x061CU ||
           cp == 0xFEFFU || (cp >= 0x1F3FBU && cp <= 0x1F3FFU);
}

std::optional<std::string> id_at(const nlohmann::json& object, std::string_view name) {
    auto text = answer_json::text_at(object, name);
    // An id over the limit is dropped whole, not cut: a shortened id would no longer be the
    // player's.
    if (!text || text->empty() || text->size() > kMaxIdBytes) return std::nullopt;
    return text;
}

}  // namespace

std::string repair_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const auto c = utf8::decode_at(text, pos);
        if (!c) {
            out.append(kReplacement);
            // Steps one byte only, so a good character right after a broken one survives: the
            // bytes E2 41 become U+FFFD and `A`.
            ++pos;
        } else {
            out.append(text.substr(pos, c->size));
            pos += c->size;
        }
    }
    return out;
}

std::string clean_name(std::string_view name) {
    std::string out;
    std::size_t chars = 0;
    for (std::size_t pos = 0; pos < name.size() && chars < kMaxNameChars;) {
        const auto c = utf8::decode_at(name, pos);
        if (!c) {
            out.append(kReplacement);
            ++chars;
            ++pos;
            continue;
        }
        // Dropped characters and leading spaces do not count towards the limit. The test looks at
        // `out`, so a space that follows only dropped characters is still a leading one.
        if (!dropped_from_names(c->value) && !(out.empty() && c->value == ' ')) {
            out.append(name.substr(pos, c->size));
            ++chars;
        }
        pos += c->size;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    // The trim follows the cut, so a cut that falls just after a space leaves none behind: 31
    // letters, a space and more text give 31 characters.
    return out;
}

std::vector<LeaderboardEntry> entries_of(const nlohmann::json& list) {
    std::vector<LeaderboardEntry> entries;
    if (!list.is_array()) return entries;
    for (const nlohmann::json& item : list) {
        // Counts the entries kept, so skipped items do not use up the limit.
        if (entries.size() >= kMaxEntries) break;
        if (!item.is_object()) continue;
        LeaderboardEntry entry;
        entry.Position = answer_json::whole_at(item, "Position");
        if (entry.Position && *entry.Position < 0) entry.Position.reset();
        if (const auto name = answer_json::text_at(item, "DisplayName")) {
            std::string shown = clean_name(*name);
            if (!shown.empty()) entry.DisplayName = std::move(shown);
        }
        entry.StatValue = answer_json::whole_at(item, "StatValue");
        if (const nlohmann::json* profile = answer_json::object_at(item, "Profile")) {
            entry.PlayerId = id_at(*profile, "PlayerId");
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::optional<std::vector<LeaderboardEntry>> list_of_body(std::string_view body) {
    if (body.empty() || body.size() > answer_json::kMaxBodyBytes) return std::nullopt;
    const auto doc = answer_json::object_of_text(repair_utf8(body));
    if (!doc) return std::nullopt;
    const nlohmann::json* data = answer_json::object_at(*doc, "data");
    if (data == nullptr) return std::nullopt;
    const nlohmann::json* list = answer_json::array_at(*data, "Leaderboard");
    if (list == nullptr) return std::nullopt;
    // An empty array gives an empty list, which callers can tell from the none of an unreadable
    // body.
    return entries_of(*list);
}

}  // namespace lumenta::leaderboard_list
