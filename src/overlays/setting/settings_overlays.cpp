/*
 * Registers factories for the two overlays; each carries a pointer to the globals, and the themes
 * one also its own copy of the inventory source.
 */
#include "overlays/setting/settings_overlays.h"

#include "overlays/setting/setting_overlay.h"

namespace lumenta {

void register_settings_overlays(SceneManager& scenes, Globals& utils, InventorySource inventory) {
    Globals* u = &utils;
    scenes.register_scene(SettingOverlay::kName,
                          [u] { return std::make_unique<SettingOverlay>(*u); });
    scenes.register_scene(ThemesOverlay::kName, [u, inventory] {
        return std::make_unique<ThemesOverlay>(*u, inventory);
    });
}

}  // namespace lumenta
