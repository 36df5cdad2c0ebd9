/*
 * Turns the settings parameters into JSON: the rows in their given order, and the bottom button's
 * label when one is set.
 */
#include "overlays/setting/setting_params.h"

#include <nlohmann/json.hpp>

namespace lumenta {

nlohmann::json SettingParams::to_json() const {
    nlohmann::json rows = nlohmann::json::array();
    for (const SettingsRow& row : gridItems) rows.push_back(row.to_json());
    nlohmann::json j = {{"gridItems", std::move(rows)}};
    if (cancelText) j["cancelText"] = *cancelText;
    return j;
}

}  // namespace lumenta
