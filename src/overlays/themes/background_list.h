#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/display/group.h"
#include "engine/widgets/scroll_view.h"
#include "helpers/inventory_item.h"
#include "overlays/dialog_kit.h"
#include "overlays/themes/chooser_row.h"

namespace lumenta {

// The chooser's second renderer, for the action "background": a scrolling area 0.9 x the box's
// width wide and 100 less high than the box, its top 35 below the box's top, holding one row
// per inventory record whose DisplayName contains "_background": its label, its switch (on for
// the current background set) and, but for "none_background", previews of the set's first five
// pictures. Rows start 10 below the area's top and lie B / 6 apart (B: the box's height). Only
// the switch takes touches; a drag anywhere else scrolls.
class BackgroundList final {
  public:
    static constexpr float kAreaTop = 35;
    static constexpr float kAreaShorter = 100;
    static constexpr float kFirstRowTop = 10;
    static constexpr float kLabelSize = 15;
    static constexpr float kSwitchCentre = 180;
    static constexpr float kPreviewLeft = 10;
    static constexpr float kPreviewStep = 30;
    static constexpr int kPreviews = 5;

    struct Drawn {
        ScrollView* area = nullptr;
        std::vector<ChooserRow> rows;
    };

    // Draws the area and its rows into `layer`, scrolled to `scroll` (kept within the area's
    // limits). `current` is the background set now in use; `choose` runs with a DisplayName
    // when its switch is touched.
    static Drawn draw(Group& layer, DialogKit& kit, const Rect& box,
                      const std::vector<InventoryItem>& items, const std::string& current,
                      float scroll, const std::function<void(const std::string&)>& choose);
};

}  // namespace lumenta
