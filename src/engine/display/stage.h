#pragma once

#include "engine/display/group.h"

namespace lumenta {

// The root of the display tree: the scenes' views below, the overlay's view above, and the
// background colour shown behind everything.
class Stage final {
  public:
    Stage();

    Group& root() { return root_; }
    const Group& root() const { return root_; }
    Group& scene_layer() { return *scene_layer_; }
    Group& overlay_layer() { return *overlay_layer_; }

    Color background{0.9F, 0.9F, 0.9F, 1};

  private:
    Group root_;
    Group* scene_layer_;
    Group* overlay_layer_;
};

}  // namespace lumenta
