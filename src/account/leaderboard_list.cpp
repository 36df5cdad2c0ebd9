#include "account/leaderboard_list.h"

#include <nlohmann/json.hpp>

#include "account/answer_json.h"

namespace lumenta::leaderboard_list {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

struct Decoded {
    std::uint32_t cp = 0;
    std::size_t size = 0;  // 0: no well-formed character starts here
};

// The well-formed character that starts at byte `pos`, if one does.
Decoded decode_at(std::string_view text, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80U) return {lead, 1};
    std::size_t size = 0;
    std::uint32_t cp = 0;
    std::uint32_t min = 0;
    if (lead >= 0xC2U && lead <= 0xDFU) {
        size = 2, cp = lead & 0x1FU, min = 0x80U;
    } else if (lead >= 0xE0U && lead <= 0xEFU) {
        size = 3, cp = lead & 0x0FU, min = 0x800U;
    } else if (lead >= 0xF0U && lead <= 0xF4U) {
        size = 4, cp = lead & 0x07U, min = 0x10000U;
    } else {
        return {};
    }
    if (pos + size > text.size()) return {};
    for (std::size_t i = 1; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(text[pos + i]);
        if ((byte & 0xC0U) != 0x80U) return {};
        cp = (cp << 6U) | (byte & 0x3FU);
    }
    if (cp < min || cp > 0x10FFFFU || (cp >= 0xD800U && cp <= 0xDFFFU)) return {};
    return {cp, size};
}

// Characters a name never shows: controls, the marks that reorder or isolate text, which
// would let a name run over the columns beside it, and the skin-tone modifiers of emoji, which
// without emoji shaping stand as a swatch of their own after the emoji they modify.
bool dropped_from_names(std::uint32_t cp) {
    return cp < 0x20U || (cp >= 0x7FU && cp <= 0x9FU) || cp == 0x200EU || cp == 0x200FU ||
           (cp >= 0x2028U && cp <= 0x202EU) || (cp >= 0x2066U && cp <= 0x2069U) || cp == 0x061CU ||
           cp == 0xFEFFU || (cp >= 0x1F3FBU && cp <= 0x1F3FFU);
}

std::optional<std::string> id_at(const nlohmann::json& object, std::string_view name) {
    auto text = answer_json::text_at(object, name);
    if (!text || text->empty() || text->size() > kMaxIdBytes) return std::nullopt;
    return text;
}

}  // namespace

std::string repair_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const Decoded d = decode_at(text, pos);
        if (d.size == 0) {
            out.append(kReplacement);
            ++pos;
        } else {
            out.append(text.substr(pos, d.size));
            pos += d.size;
        }
    }
    return out;
}

std::string clean_name(std::string_view name) {
    std::string out;
    std::size_t chars = 0;
    for (std::size_t pos = 0; pos < name.size() && chars < kMaxNameChars;) {
        const Decoded d = decode_at(name, pos);
        if (d.size == 0) {
            out.append(kReplacement);
            ++chars;
            ++pos;
            continue;
        }
        if (!dropped_from_names(d.cp) && !(out.empty() && d.cp == ' ')) {
            out.append(name.substr(pos, d.size));
            ++chars;
        }
        pos += d.size;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::vector<LeaderboardEntry> entries_of(const nlohmann::json& list) {
    std::vector<LeaderboardEntry> entries;
    if (!list.is_array()) return entries;
    for (const nlohmann::json& item : list) {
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
    return entries_of(*list);
}

}  // namespace lumenta::leaderboard_list
