#pragma once

#include "engine/scene/scene.h"

namespace lumenta {

// The main menu's scene. It is registered from the start so that the start-up can move to it;
// its screen is built by the menu's own code.
class MenuScene final : public Scene {
public:
    void create(Group& /*view*/, const SceneParams& /*params*/) override {}
};

}  // namespace lumenta
