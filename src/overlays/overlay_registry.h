#pragma once

#include "engine/scene/scene_manager.h"
#include "helpers/globals.h"

namespace lumenta {

// Registers the overlays `levelEnd`, `defaultv2`, `privacy` and `contactUs` by name. `utils`
// must outlive the scene manager's use of them.
void register_dialog_overlays(SceneManager& scenes, Globals& utils);

}  // namespace lumenta
