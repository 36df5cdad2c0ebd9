#pragma once

#include "engine/assets/asset_catalog.h"
#include "engine/display/content_area.h"
#include "engine/display/stage.h"
#include "engine/render/draw_list.h"

namespace lumenta {

// Walks the display tree into a draw list for `area`: positions, anchors and scales become
// screen pixels, alpha is multiplied down the tree into the colours, hidden and fully
// transparent nodes are left out, and a group with a clip brackets its children in a clip
// push and pop. Picture names are resolved through `assets`. `out` is overwritten; its storage
// is reused from frame to frame.
void build_draw_list(const Stage& stage, const ContentArea& area, const AssetCatalog& assets,
                     DrawList& out);

}  // namespace lumenta
