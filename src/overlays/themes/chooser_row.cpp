/*
 * Turns the record of a drawn row into JSON, with its top rounded to hundredths.
 */
#include "overlays/themes/chooser_row.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace lumenta {

nlohmann::json ChooserRow::to_json() const {
    return {{"key", key}, {"label", label},       {"top", std::round(top * 100) / 100},
            {"on", on},   {"pictures", pictures}, {"rowTouchable", row_touchable}};
}

}  // namespace lumenta
