#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/display/group.h"
#include "overlays/dialog_kit.h"
#include "overlays/themes/chooser_row.h"
#include "overlays/themes/themes_params.h"

namespace lumenta {

// The chooser's first renderer, for keyed tables (colour sets, languages): one row per choice
// with its label, its switch and, for a choice with colours, five swatches. B is the box's
// height; the first row's top lies 60 below the box's top, and the next row B / 6 lower after
// a row with colours, B / 8 after one without. The switch is always touchable; the row only
// when it has colours.
class ChoiceList final {
  public:
    static constexpr float kFirstRowTop = 60;
    static constexpr float kLabelSize = 15;
    static constexpr float kSwitchCentre = 180;
    static constexpr float kSwatchLeft = 10;
    static constexpr float kSwatchStep = 30;

    // Draws the rows into `layer`; `chosen` is the key whose switch is on, and `choose` runs
    // with a key when its row or switch is touched. Returns what it drew.
    static std::vector<ChooserRow> draw(Group& layer, DialogKit& kit, const Rect& box,
                                        const std::vector<ThemeChoice>& choices,
                                        const std::string& chosen,
                                        const std::function<void(const std::string&)>& choose);
};

}  // namespace lumenta
