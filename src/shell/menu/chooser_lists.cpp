/*
 * Picks the list a settings row names, first by its data store and then by its table, and copies
 * it into the overlay's parameters as either choices or an inventory.
 */
#include "shell/menu/chooser_lists.h"

#include "shell/menu/menu_names.h"

namespace lumenta {

bool ChooserLists::names_a_list(const SettingsRow& row) {
    return row.dataStore.has_value() && row.dataStoreItems.has_value();
}

std::optional<ThemesParams> ChooserLists::for_row(
    const SettingsRow& row, const GameSettings& config,
    const std::optional<std::vector<InventoryItem>>& account_inventory) {
    // Must come first: the code below dereferences both optionals.
    if (!names_a_list(row)) return std::nullopt;
    ThemesParams p;
    p.gridItemAction = row.name;
    p.shopIconName = row.shopIconName;
    const std::string& table = *row.dataStoreItems;
    // Only a missing account gives none here; an account with an empty inventory still gives
    // parameters.
    if (*row.dataStore == menu_names::kAccountDetail) {
        // What the player owns: only there once the account is.
        if (table != menu_names::kUserInventoryTable || !account_inventory) return std::nullopt;
        p.inventory = *account_inventory;
        return p;
    }
    if (*row.dataStore != menu_names::kAppConfig) return std::nullopt;
    if (table == menu_names::kColorsTable) {
        for (const ColorSets::Set& set : config.colors.sets()) {
            p.choices.push_back({set.name, set.colors});
        }
    } else if (table == menu_names::kGameLanguageTable) {
        // Languages have no colors, so that part of the choice stays empty.
        for (const std::string& code : config.gameLanguage) p.choices.push_back({code, {}});
    } else if (table == menu_names::kUserInventoryTable) {
        p.inventory = config.UserInventory;
    } else {
        // An unknown table gives none, while a known but empty one gives parameters with an empty
        // list.
        return std::nullopt;
    }
    return p;
}

}  // namespace lumenta
