#pragma once

#include <optional>

#include "helpers/game_settings.h"
#include "helpers/settings_row.h"
#include "overlays/themes/themes_params.h"

namespace lumenta {

// Turns a re-direct row of the settings into the themes overlay's parameters: the list its
// `dataStore` and `dataStoreItems` name, the row's name as the action, its icon (the menu adds the
// label).
class ChooserLists final {
  public:
    // True when the row has both `dataStore` and `dataStoreItems`.
    static bool names_a_list(const SettingsRow& row);
    // The parameters, or none when the list cannot be had: it lies in the account record and
    // the player has no account (`account_inventory` none), it lies in another record of the
    // hub's data, or the configuration has no table of that name.
    static std::optional<ThemesParams> for_row(
        const SettingsRow& row, const GameSettings& config,
        const std::optional<std::vector<InventoryItem>>& account_inventory = std::nullopt);
};

}  // namespace lumenta
