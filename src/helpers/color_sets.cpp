/*
 * Turns the configuration's colour table into a list of named sets and finds colours in it by set
 * name and number. Parsing is all or nothing: entries are checked into a local list, which
 * replaces the old one only at the end. The lookups rely on each set having exactly five colours.
 */
#include "helpers/color_sets.h"

#include <cctype>
#include <nlohmann/json.hpp>

namespace lumenta {
namespace {

constexpr const char* kRgb = "rgb";
constexpr const char* kAlpha = "alpha";

bool is_hex_color(const std::string& text) {
    if (text.size() != 7 || text[0] != '#') return false;
    for (std::size_t i = 1; i < text.size(); ++i) {
        // The cast is needed because isxdigit is undefined for a negative char, which a non-ASCII
        // byte can be.
        if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

std::optional<Color> parse_color(const nlohmann::ordered_json& entry) {
    if (!entry.is_object()) return std::nullopt;
    const auto rgb = entry.find(kRgb);
    if (rgb == entry.end() || !rgb->is_string() || !is_hex_color(rgb->get<std::string>())) {
        return std::nullopt;
    }
    float alpha = 1;
    if (const auto a = entry.find(kAlpha); a != entry.end()) {
        if (!a->is_number()) return std::nullopt;
        alpha = a->get<float>();
        // Written as a negation so that NaN, which fails both comparisons, is refused too.
        if (!(alpha >= 0 && alpha <= 1)) return std::nullopt;
    }
    return Color::hex(rgb->get<std::string>(), alpha);
}

}  // namespace

Status ColorSets::parse(const nlohmann::ordered_json& table, ColorSets& out) {
    if (!table.is_object()) return Status::corruption("colors: not an object");
    std::vector<Set> sets;
    for (const auto& [name, list] : table.items()) {
        if (!list.is_array() || list.size() != kColorsPerSet) {
            return Status::corruption("colors." + name + ": not a list of five colours");
        }
        Set set{name, {}};
        for (std::size_t i = 0; i < list.size(); ++i) {
            const auto color = parse_color(list[i]);
            if (!color) {
                // Counted from 1, as in color(): a bad third entry is reported as [3].
                return Status::corruption("colors." + name + "[" + std::to_string(i + 1) +
                                          "]: not a colour");
            }
            set.colors[i] = *color;
        }
        sets.push_back(std::move(set));
    }
    out.sets_ = std::move(sets);
    return Status::success();
}

const ColorSets::Set* ColorSets::find(std::string_view name) const {
    for (const Set& set : sets_) {
        // Points into the stored list, so a later parse into this object makes it invalid.
        if (set.name == name) return &set;
    }
    return nullptr;
}

std::optional<Color> ColorSets::color(std::string_view set, int index) const {
    const Set* found = find(set);
    // Checked before the array access, which has no range check of its own: index 1 reads slot 0,
    // index 5 slot 4.
    if (found == nullptr || index < 1 || index > kColorsPerSet) return std::nullopt;
    return found->colors[static_cast<std::size_t>(index - 1)];
}

}  // namespace lumenta
