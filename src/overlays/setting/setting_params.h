#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "helpers/settings_row.h"

namespace lumenta {

// One page of the settings: its rows and the text key of its title (none for the whole list).
struct SettingsPage {
    std::vector<SettingsRow> rows;
    std::optional<std::string> title;
};

// The parameters of the settings overlay `setting`: the rows to show, the label of the
// bottom button ("no" when none is given), and for a sub-page its title (a text key) and the
// pages above it, nearest last, which its back arrow leads to.
struct SettingParams {
    std::vector<SettingsRow> gridItems;
    std::optional<std::string> cancelText;
    std::optional<std::string> title;
    std::vector<SettingsPage> above;

    nlohmann::json to_json() const;
};

// What the settings overlay hands its parent (as the `entry` of `overlayAction`) when it
// leads to another page: a category's sub-list, or with the back arrow the page above; the
// parent shows it next.
struct SettingsSubList {
    std::vector<SettingsRow> rows;
    std::optional<std::string> title;
    std::vector<SettingsPage> above;
};

}  // namespace lumenta
