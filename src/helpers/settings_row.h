#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"

namespace lumenta {

// One row of the settings list (the section `settings` of the app configuration): an on/off
// switch, a category that opens a sub-list, or a re-direct to a chooser.
struct SettingsRow final {
    enum class Type { kSwitch, kCategory, kReDirect };

    // The texts of `type` in the configuration.
    static constexpr std::string_view kSwitchType = "switch";
    static constexpr std::string_view kCategoryType = "category";
    static constexpr std::string_view kReDirectType = "re-direct";
    // Sub-lists deeper than this are refused, so a hostile file cannot exhaust the stack.
    static constexpr int kMaxDepth = 8;

    // Switch: the saved key it toggles. Category: the sub-list's name. Re-direct: the chooser's
    // action (also the saved key the chooser writes, but for "background").
    std::string name;
    // The text key of the row's label.
    std::string nameDescription;
    Type type = Type::kSwitch;
    // Switches: the text key of a warning shown right after the switch was turned on.
    std::optional<std::string> showWarning;
    // The row is hidden while this saved key holds 1.
    std::optional<std::string> hideFor;
    // When not empty, the row is shown only while one of these saved keys holds 1.
    std::vector<std::string> showFor;
    // Categories: the sub-list.
    std::vector<SettingsRow> data;
    // Re-direct rows: where the chooser's list lies ("appConfig" or a record of the hub's
    // data), the name of that list, the overlay to open and the chooser's icon.
    std::optional<std::string> dataStore;
    std::optional<std::string> dataStoreItems;
    std::optional<std::string> subType;
    std::optional<std::string> where;
    std::optional<std::string> shopIconName;

    // Reads a JSON list of rows. A row must be an object with the texts `name`,
    // `nameDescription` and a known `type`; optional fields must have their types when present
    // and a category needs its `data` list. Anything else is a Corruption status naming the
    // row, and `out` is left unchanged.
    static Status parse_list(const nlohmann::ordered_json& list, std::vector<SettingsRow>& out);

    // The first row named `name`, looking into sub-lists depth first; null when none is.
    static const SettingsRow* find(const std::vector<SettingsRow>& rows, std::string_view name);

    // "switch", "category" or "re-direct".
    static std::string_view to_string(Type type);

    // The row as the configuration writes it (for dumps).
    nlohmann::json to_json() const;

    friend bool operator==(const SettingsRow&, const SettingsRow&) = default;
};

}  // namespace lumenta
