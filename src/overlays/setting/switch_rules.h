#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "helpers/settings_row.h"
#include "services/saved_value.h"

namespace lumenta {

// How the settings rows read the saved on/off values: a switch is on unless its value is 0 (an
// absent value counts as on, but for the privacy switches, see acted_on), while the visibility
// rules ask whether a key holds exactly 1.
class SwitchRules final {
  public:
    // Reads a saved value by key.
    using Lookup = std::function<std::optional<SavedValue>(std::string_view key)>;

    // The value of `key` that the game acts on: the saved one, or for the privacy switches,
    // before their flags are first written, the value they are then given (do not sell and
    // child-directed 0, targeted ads 0 where the GDPR applies and 1 elsewhere), so that a
    // fresh install does not show all three on. Other absent keys stay absent.
    static std::optional<SavedValue> acted_on(std::string_view key, const Lookup& lookup);
    // True unless the value is the number 0.
    static bool is_on(const std::optional<SavedValue>& value);
    // True when the value is the number 1.
    static bool holds_one(const std::optional<SavedValue>& value);
    // The value a touch of the switch saves: 1 when it was 0, otherwise 0.
    static int toggled(const std::optional<SavedValue>& value) { return is_on(value) ? 0 : 1; }
    // Hidden while `hideFor` holds 1; otherwise, with `showFor` given, shown only while one of
    // its keys holds 1; otherwise shown.
    static bool visible(const SettingsRow& row, const Lookup& lookup);
};

}  // namespace lumenta
