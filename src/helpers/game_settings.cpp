#include "helpers/game_settings.h"

#include <nlohmann/json.hpp>

namespace lumenta {
namespace {

constexpr const char* kColors = "colors";

}  // namespace

Status GameSettings::parse(std::string_view json_text, GameSettings& out) {
    const auto doc = nlohmann::ordered_json::parse(json_text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return Status::Corruption("not a JSON object");
    const auto colors = doc.find(kColors);
    if (colors == doc.end()) return Status::Corruption("no colors");
    return ColorSets::parse(*colors, out.colors);
}

GameSettings GameSettings::load(FileSystem& files, const std::filesystem::path& resources,
                                std::ostream& log) {
    GameSettings settings;
    std::string text;
    Status status = files.read(resources / kFileName, text);
    if (status.ok()) status = parse(text, settings);
    if (!status.ok()) log << "gameSettings: " << status.message() << std::endl;
    return settings;
}

}  // namespace lumenta
