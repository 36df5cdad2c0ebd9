#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "helpers/settings_row.h"

namespace lumenta {

// The parameters of the settings overlay `setting`: the rows to show and the label of the
// bottom button ("no" when none is given).
struct SettingParams {
    std::vector<SettingsRow> gridItems;
    std::optional<std::string> cancelText;

    nlohmann::json to_json() const;
};

// What the settings overlay hands its parent (as the `entry` of `overlayAction`) when a
// category row is touched: the category's sub-list, to be shown next.
struct SettingsSubList {
    std::vector<SettingsRow> rows;
};

}  // namespace lumenta
