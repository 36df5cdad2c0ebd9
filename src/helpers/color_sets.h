#pragma once

#include <array>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "engine/display/color.h"

namespace lumenta {

// The colour sets of the app configuration (`colors`): named sets of five colours used by
// index 1 to 5. Index 1 is the main accent, index 2 the second accent; 3 to 5 are swatches.
class ColorSets final {
  public:
    static constexpr int kColorsPerSet = 5;

    struct Set {
        std::string name;
        std::array<Color, kColorsPerSet> colors;
    };

    // Reads the `colors` table: {"name": [{"rgb": "#RRGGBB", "alpha": 0.87}, ... five]}, with
    // "alpha" optional (1). The sets keep the file's order. Any other shape is a Corruption
    // status and leaves `out` unchanged.
    static Status parse(const nlohmann::ordered_json& table, ColorSets& out);

    // The set of this name, or null.
    const Set* find(std::string_view name) const;
    // The colour of index 1..5 in the named set; none for an unknown set or index.
    std::optional<Color> color(std::string_view set, int index) const;
    // The sets in the configuration's order.
    const std::vector<Set>& sets() const { return sets_; }

  private:
    std::vector<Set> sets_;
};

}  // namespace lumenta
