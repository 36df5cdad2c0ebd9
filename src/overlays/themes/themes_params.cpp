/*
 * Writes the overlay's parameters as JSON, with `gridItems` an array of records for backgrounds
 * and an object of colour arrays for keyed tables; optional fields that are unset are left out.
 */
#include "overlays/themes/themes_params.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace lumenta {

nlohmann::json ThemesParams::to_json() const {
    nlohmann::json j = {{"gridItemAction", gridItemAction}};
    if (is_background_list()) {
        nlohmann::json items = nlohmann::json::array();
        for (const InventoryItem& item : inventory) items.push_back(item.to_json());
        j["gridItems"] = std::move(items);
    } else {
        nlohmann::json table = nlohmann::json::object();
        for (const ThemeChoice& c : choices) {
            nlohmann::json colors = nlohmann::json::array();
            if (c.colors) {
                for (const Color& color : *c.colors) colors.push_back(to_hex(color));
            }
            // A choice without colours still gets its entry, an empty array. Entries are keyed, so
            // of two choices with the same key the later one remains.
            table[c.key] = std::move(colors);
        }
        j["gridItems"] = std::move(table);
    }
    if (shopIconName) j["shopIconName"] = *shopIconName;
    if (cancelText) j["cancelText"] = *cancelText;
    if (fallback_choice) j["fallbackChoice"] = *fallback_choice;
    if (boxHeight) j["boxHeight"] = std::round(*boxHeight * 100) / 100;
    return j;
}

}  // namespace lumenta
