/*
 * Adds the scene layer to the root before the overlay layer, so the overlay is drawn on top.
 */
#include "engine/display/stage.h"

namespace lumenta {

Stage::Stage()
    : scene_layer_(root_.add(std::make_unique<Group>())),
      overlay_layer_(root_.add(std::make_unique<Group>())) {}

}  // namespace lumenta
