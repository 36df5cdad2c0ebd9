#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/asset_catalog.h"
#include "engine/display/group.h"
#include "helpers/globals.h"

namespace lumenta {

// The menu's row of four icons at the top: leaderboard ("cup"), settings ("setting2"), privacy
// ("privacy", the frame "security") and help ("help", the frame "lifebuoy"), each a 25 x 25
// sprite of the tile sheet 40 below the safe top, acting as the finger goes down.
class TopRow final {
  public:
    struct Icon {
        std::string id;
        std::string frame;
        NodeHandle node;
    };

    // Builds the icons into `parent` around the screen's centre `cx`; `on_touch` runs with
    // the icon's id.
    static std::vector<Icon> build(Group& parent, Globals& utils, AssetCatalog& assets, float cx,
                                   const std::function<void(const std::string&)>& on_touch);
};

}  // namespace lumenta
