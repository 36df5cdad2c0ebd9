/*
 * Decides what a switch shows and whether a settings row is visible, from saved values read
 * through the caller's lookup; nothing is stored or written here.
 */
#include "overlays/setting/switch_rules.h"

#include <algorithm>

#include "services/saved_keys.h"

namespace lumenta {

std::optional<SavedValue> SwitchRules::acted_on(std::string_view key, const Lookup& lookup) {
    std::optional<SavedValue> value = lookup(key);
    if (value) return value;
    if (key == saved_keys::kDoNotSell || key == saved_keys::kChildDirected) return SavedValue(0);
    // The GDPR flag is read through the same lookup: saved as 1 it gives 0, while an absent flag
    // or another value gives 1.
    if (key == saved_keys::kTargetedAds) {
        return SavedValue(holds_one(lookup(saved_keys::kSubjectToGdpr)) ? 0 : 1);
    }
    return value;
}

bool SwitchRules::is_on(const std::optional<SavedValue>& value) {
    return !(value && value->is_number() && value->number() == 0);
}

bool SwitchRules::holds_one(const std::optional<SavedValue>& value) {
    return value && value->is_number() && value->number() == 1;
}

bool SwitchRules::visible(const SettingsRow& row, const Lookup& lookup) {
    // Checked first, so `hideFor` wins even when a `showFor` key also holds 1.
    if (row.hideFor && holds_one(lookup(*row.hideFor))) return false;
    if (row.showFor.empty()) return true;
    return std::any_of(row.showFor.begin(), row.showFor.end(),
                       [&](const std::string& key) { return holds_one(lookup(key)); });
}

}  // namespace lumenta
