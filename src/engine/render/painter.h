#pragma once

#include "engine/render/draw_list.h"

namespace lumenta {

// Paints a frame's draw list onto a backend's surface (an SDL renderer, a canvas). Each backend
// has one; nothing above the engine sees it.
class Painter {
  public:
    virtual ~Painter() = default;
    // Clears to the list's background and paints every command in order.
    virtual void paint(const DrawList& list) = 0;
};

}  // namespace lumenta
