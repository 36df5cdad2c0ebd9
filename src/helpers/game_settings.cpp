/*
 * Reads the app configuration section by section into typed members and finds leaderboard
 * identifiers in it. Parsing starts with the required colours, then takes the optional sections in
 * a fixed order and stops at the first malformed one. The helpers for languages, names and the
 * leaderboard mapping build their result aside and hand it over when complete, so a failure there
 * leaves that member as it was. Loading reads the file, runs the parse and turns a failure into a
 * log line instead of a status.
 */
#include "helpers/game_settings.h"

#include <nlohmann/json.hpp>

#include "base/bounded_json.h"

namespace lumenta {
namespace {

constexpr const char* kColors = "colors";
constexpr const char* kSettings = "settings";
constexpr const char* kSettingsData = "data";
constexpr const char* kGameLanguage = "gameLanguage";
constexpr const char* kUserInventory = "UserInventory";
constexpr const char* kUserNames = "userNames";
constexpr const char* kAdProviders = "adProviders";
constexpr const char* kAnalyticsIds = "analyticsIds";
constexpr const char* kGameServicesMapping = "gameServicesMapping";

Status parse_settings(const nlohmann::ordered_json& section, std::vector<SettingsRow>& out) {
    if (!section.is_object()) return Status::corruption("settings not an object");
    const auto data = section.find(kSettingsData);
    if (data == section.end()) return Status::corruption("settings without data");
    // Only the list under "data" is used; other keys of the section are ignored.
    return SettingsRow::parse_list(*data, out);
}

Status parse_languages(const nlohmann::ordered_json& section, std::vector<std::string>& out) {
    if (!section.is_object()) return Status::corruption("gameLanguage not an object");
    std::vector<std::string> codes;
    // The values are not looked at. The order of the codes is the file's because ordered_json
    // keeps it; plain json would sort the keys.
    for (const auto& entry : section.items()) codes.push_back(entry.key());
    out = std::move(codes);
    return Status::success();
}

Status parse_names(const nlohmann::ordered_json& section, std::vector<std::string>& out) {
    if (!section.is_array()) return Status::corruption("userNames not a list");
    std::vector<std::string> names;
    for (const auto& name : section) {
        // An empty name is refused like one that is not a text, and a single bad name refuses the
        // whole list.
        if (!name.is_string() || name.get<std::string>().empty()) {
            return Status::corruption("userNames: every name must be a text");
        }
        names.push_back(name.get<std::string>());
    }
    out = std::move(names);
    return Status::success();
}

Status parse_mapping(const nlohmann::ordered_json& section,
                     std::map<std::string, std::map<std::string, std::string>, std::less<>>& out) {
    if (!section.is_object()) return Status::corruption("gameServicesMapping not an object");
    std::map<std::string, std::map<std::string, std::string>, std::less<>> mapping;
    for (const auto& board : section.items()) {
        if (!board.value().is_object()) {
            return Status::corruption("gameServicesMapping: " + board.key() + " not an object");
        }
        // Creates the entry even when the board lists no platform; platform_leaderboard() then
        // finds no identifier in it and gives null.
        auto& ids = mapping[board.key()];
        for (const auto& platform : board.value().items()) {
            if (!platform.value().is_string()) {
                return Status::corruption("gameServicesMapping: " + board.key() + "." +
                                          platform.key() + " not a text");
            }
            ids[platform.key()] = platform.value().get<std::string>();
        }
    }
    out = std::move(mapping);
    return Status::success();
}

}  // namespace

const std::string* GameSettings::platform_leaderboard(std::string_view leaderboard,
                                                      std::string_view platform) const {
    const auto board = gameServicesMapping.find(leaderboard);
    if (board == gameServicesMapping.end()) return nullptr;
    // The inner map is declared without std::less<>, so it needs a std::string as key; the outer
    // map can be searched with the view itself.
    const auto id = board->second.find(std::string(platform));
    // An identifier left empty in the file counts as none, so callers have to test only for null.
    if (id == board->second.end() || id->second.empty()) return nullptr;
    // Points into the mapping, so it is valid only while that entry stays unchanged and these
    // settings exist.
    return &id->second;
}

Status GameSettings::parse(std::string_view json_text, GameSettings& out) {
    nlohmann::ordered_json doc;
    if (Status s = read_json(json_text, doc); !s.ok()) return s;
    if (!doc.is_object()) return Status::corruption("not a JSON object");
    const auto colors = doc.find(kColors);
    if (colors == doc.end()) return Status::corruption("no colors");
    // Parsed straight into `out`: ColorSets changes nothing when it fails, so up to here a failure
    // leaves `out` untouched.
    if (Status s = ColorSets::parse(*colors, out.colors); !s.ok()) return s;
    // A missing section leaves its member as it was. That means empty only for a fresh object,
    // such as the one load() passes.
    if (const auto it = doc.find(kSettings); it != doc.end()) {
        if (Status s = parse_settings(*it, out.settings); !s.ok()) return s;
    }
    if (const auto it = doc.find(kGameLanguage); it != doc.end()) {
        if (Status s = parse_languages(*it, out.gameLanguage); !s.ok()) return s;
    }
    if (const auto it = doc.find(kUserInventory); it != doc.end()) {
        if (Status s = InventoryItem::parse_list(*it, out.UserInventory); !s.ok()) return s;
    }
    if (const auto it = doc.find(kUserNames); it != doc.end()) {
        if (Status s = parse_names(*it, out.userNames); !s.ok()) return s;
    }
    if (const auto it = doc.find(kAdProviders); it != doc.end()) {
        if (Status s = parse_ad_providers(*it, out.adProviders); !s.ok()) return s;
    }
    if (const auto it = doc.find(kAnalyticsIds); it != doc.end()) {
        if (Status s = parse_analytics_ids(*it, out.analytics_ids); !s.ok()) return s;
    }
    if (const auto it = doc.find(kGameServicesMapping); it != doc.end()) {
        if (Status s = parse_mapping(*it, out.gameServicesMapping); !s.ok()) return s;
    }
    return Status::success();
}

GameSettings GameSettings::load(FileSystem& files, const std::filesystem::path& resources,
                                std::ostream& log) {
    GameSettings settings;
    std::string text;
    const JsonLimits limits;
    // One byte more than the limit is asked for, so that a file that is too long arrives longer
    // than the limit instead of being cut to a length that would pass.
    Status status = files.read_prefix(resources / kFileName, limits.max_bytes + 1, text);
    // Skipped when the read failed, so the line below logs the first failure, whichever step it
    // came from.
    if (status.ok()) status = parse(text, settings);
    if (!status.ok()) log << "gameSettings: " << status.message() << std::endl;
    return settings;
}

}  // namespace lumenta
