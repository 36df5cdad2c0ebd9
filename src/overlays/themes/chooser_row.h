#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace lumenta {

// What a chooser drew for one choice, for `dump`: the saved key, the label, the row's top
// (from the box's top, or from the scrolling area's top in the background list), whether its
// switch is on, how many swatches or previews it shows, and whether the row itself (and not
// only its switch) takes touches.
struct ChooserRow {
    std::string key;
    std::string label;
    float top = 0;
    bool on = false;
    int pictures = 0;
    bool row_touchable = false;

    nlohmann::json to_json() const;
};

}  // namespace lumenta
