#pragma once

#include <array>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/color.h"
#include "helpers/inventory_item.h"

namespace lumenta {

// One choice of a chooser table: the key that is saved (also the text key of its label), and
// the five colours drawn as swatches when the choice has them.
struct ThemeChoice {
    std::string key;
    std::optional<std::array<Color, 5>> colors;

    friend bool operator==(const ThemeChoice&, const ThemeChoice&) = default;
};

// The parameters of the themes overlay `themes`. `gridItemAction` is the chooser's action and
// the saved key its choices write; for the action "background" the list is `inventory` (only
// records whose DisplayName contains "_background" are shown), for every other action it is
// `choices`.
struct ThemesParams {
    static constexpr const char* kBackgroundAction = "background";
    static constexpr const char* kDefaultIcon = "setting";

    std::vector<ThemeChoice> choices;
    std::vector<InventoryItem> inventory;
    std::string gridItemAction;
    // The icon on the box's top edge; "setting" when none is given.
    std::optional<std::string> shopIconName;
    // The bottom button's label; "no" when none is given.
    std::optional<std::string> cancelText;
    // The choice in effect while nothing is saved under `gridItemAction` (the colour set or the
    // language that applies by default), so that a first visit shows which one is on.
    std::optional<std::string> fallback_choice;
    // Written by the overlay: the height of its box.
    std::optional<float> boxHeight;

    bool is_background_list() const { return gridItemAction == kBackgroundAction; }
    nlohmann::json to_json() const;
};

}  // namespace lumenta
