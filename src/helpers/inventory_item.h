#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "base/status.h"

namespace lumenta {

// One item of a player's inventory, in the backend's form: the free backgrounds of the app
// configuration (`UserInventory`) and the account's own inventory share it. The field names
// are the backend's. Only `DisplayName` is required; a background's is its set name, such as
// "wc_background".
struct InventoryItem final {
    // The part of `DisplayName` that marks a background.
    static constexpr std::string_view kBackgroundMark = "_background";

    std::string DisplayName;
    std::optional<std::string> ItemId;
    std::optional<std::string> ItemInstanceId;
    std::optional<std::string> Annotation;
    std::optional<std::string> CatalogVersion;
    std::optional<std::string> PurchaseDate;
    std::optional<double> UnitPrice;

    // True when `DisplayName` contains "_background".
    bool is_background() const { return DisplayName.find(kBackgroundMark) != std::string::npos; }

    // One record: an object with the text `DisplayName`; the other fields, when present, must
    // be texts (`UnitPrice` a number). None for anything else.
    static std::optional<InventoryItem> from_json(const nlohmann::ordered_json& record);
    // A list of records, all of which must be good; otherwise a Corruption status naming the
    // first bad one, and `out` is left unchanged.
    static Status parse_list(const nlohmann::ordered_json& list, std::vector<InventoryItem>& out);

    nlohmann::json to_json() const;

    friend bool operator==(const InventoryItem&, const InventoryItem&) = default;
};

}  // namespace lumenta
