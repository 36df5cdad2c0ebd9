#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "overlays/overlay_names.h"

namespace lumenta {

// The parameters of the message boxes `levelEnd` and `defaultv2`, handed over as the
// SceneParams of `show_overlay`. Every field is optional; the defaults are those below.
struct MessageBoxParams {
    static constexpr float kDefaultBoxHeight = 150;

    // Header text.
    std::optional<std::string> header;
    // Body text.
    std::optional<std::string> subHeader;
    // A tile-sheet frame drawn in place of the top circle.
    std::optional<std::string> icon;
    // The box's height before it grows for a long body.
    float boxHeight = kDefaultBoxHeight;
    bool showCancelButton = true;
    // The cancel button's label, drawn exactly as given (not a text key); none: the text of
    // key "no".
    std::optional<std::string> cancelText;
    // Passed to the parent's `cancelAction` after the cancel button; none: nothing is called.
    std::optional<std::string> cancelActionId;
    bool showActionButton = true;
    // The action button's label; none: the text of key "yes".
    std::optional<std::string> showActionText;
    // The action button's id, passed to the parent's `overlayAction`.
    std::optional<std::string> actionId;
    // `defaultv2` only: tile-sheet frames drawn as icon buttons, each with its frame name as id.
    std::vector<std::string> actionButtons;
    // Figures shown in a row of small cards under the body, each a label over its value (the
    // level-complete box's points and best score); the box grows to hold them.
    struct Stat {
        std::string label;
        std::string value;
        // Set off in gold (a new best).
        bool highlight = false;
    };
    std::vector<Stat> stats;

    // The parameters as the dump shows them (absent fields left out).
    nlohmann::json to_json() const;
};

// The parameters of the privacy box.
struct PrivacyParams {
    std::optional<std::string> header;
    std::optional<std::string> subHeader;

    nlohmann::json to_json() const;
};

}  // namespace lumenta
