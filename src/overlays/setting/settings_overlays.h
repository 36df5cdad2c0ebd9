#pragma once

#include "engine/scene/scene_manager.h"
#include "helpers/globals.h"
#include "overlays/themes/themes_overlay.h"

namespace lumenta {

// Registers the overlays `setting` and `themes` by name; the themes overlay asks `inventory`
// for the player's own backgrounds. `utils` must outlive the scene manager's use of them.
void register_settings_overlays(SceneManager& scenes, Globals& utils,
                                InventorySource inventory = {});

}  // namespace lumenta
