#pragma once

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <string_view>

#include "base/file_system.h"
#include "base/status.h"
#include "helpers/color_sets.h"
#include "helpers/inventory_item.h"
#include "helpers/settings_row.h"
#include "services/platform/ad_provider_entry.h"

namespace lumenta {

// The app configuration `gameSettings`, read once from "helpers/gameSettings.json" in the
// resources. Each section of the file is one typed member; sections the code does not know
// are ignored, so the file can grow ahead of the code. `colors` is required; the other
// sections may be missing (then they are empty) but must be well formed when present.
struct GameSettings final {
    static constexpr std::string_view kFileName = "helpers/gameSettings.json";

    // The colour sets, keyed by name ("original", "ab1", "llgg1").
    ColorSets colors;
    // The settings list: the rows of the section `settings` (its list `data`).
    std::vector<SettingsRow> settings;
    // The language chooser's table `gameLanguage`, keyed by language code with empty values:
    // its codes in the file's order.
    std::vector<std::string> gameLanguage;
    // The free backgrounds, in the backend's inventory form.
    std::vector<InventoryItem> UserInventory;
    // The user names a first display name is made from (a name and a number).
    std::vector<std::string> userNames;
    // The ad networks by platform value (`adProviders`), and the attribution service's key by
    // platform value (`analyticsIds`).
    AdProviders adProviders;
    std::map<std::string, std::string, std::less<>> analytics_ids;
    // The platform game services' leaderboard identifiers: leaderboard name, then `platform`
    // value ("ios", "google"), to the identifier.
    std::map<std::string, std::map<std::string, std::string>, std::less<>> gameServicesMapping;

    // The identifier of `leaderboard` on `platform`, or none.
    const std::string* platform_leaderboard(std::string_view leaderboard,
                                            std::string_view platform) const;

    // Parses the file's text, a JSON object of sections. A section that is missing or of the
    // wrong shape is a Corruption status; `out` keeps what was read before it.
    static Status parse(std::string_view json_text, GameSettings& out);
    // Reads and parses the file in `resources`. On failure it says so on `log` and gives the
    // empty configuration, with which the app still runs (in uncoloured buttons).
    static GameSettings load(FileSystem& files, const std::filesystem::path& resources,
                             std::ostream& log);
};

}  // namespace lumenta
