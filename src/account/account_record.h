#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "protocol/backend_calls.h"

namespace lumenta {

using AccountItem = backend_calls::InventoryItem;

// The account record `accountDetail`: what the app reads of a sign-in's `InfoResultPayload`.
struct AccountRecord final {
    // The owned items in the backend's order.
    std::vector<AccountItem> UserInventory;
    // `location`'s `country`, when the backend gave one.
    std::optional<std::string> country;

    // The payload of a sign-in answer. Items that are not objects with a text `DisplayName`
    // are left out; a missing or wrong `ItemInstanceId` reads "" and `RemainingUses` 0.
    static AccountRecord from_payload(const nlohmann::json& payload);
    // A list of items as above; none when `list` is not an array.
    static std::optional<std::vector<AccountItem>> items_of(const nlohmann::json& list);
};

}  // namespace lumenta
