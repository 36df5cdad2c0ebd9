#pragma once

#include "engine/app/screen_context.h"
#include "helpers/globals.h"
#include "overlays/themes/themes_overlay.h"

namespace lumenta {

// Registers every overlay by name: `levelEnd`, `defaultv2`, `privacy`, `contactUs`, `setting`,
// `themes` and the house card, whose ad network "house" it gives the hub too. The themes
// overlay asks `inventory` for the player's own backgrounds; the scene manager is the context's.
// REQUIRES: `utils` and the context outlive the manager's use of them. Registering again replaces
// the factories (a test hands another inventory).
void register_overlays(const ScreenContext& screen, Globals& utils,
                       const InventorySource& inventory = {});

}  // namespace lumenta
