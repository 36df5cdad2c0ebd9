/*
 * Turns the JSON payload of a sign-in into typed account data, with from_payload picking out the
 * inventory array and handing it to items_of, which can also be run alone on any JSON value.
 */
#include "account/account_record.h"

#include <nlohmann/json.hpp>

#include "account/answer_json.h"

namespace lumenta {

std::optional<std::vector<AccountItem>> AccountRecord::items_of(const nlohmann::json& list) {
    if (!list.is_array()) return std::nullopt;
    std::vector<AccountItem> items;
    for (const nlohmann::json& entry : list) {
        auto name = answer_json::text_at(entry, "DisplayName");
        // This tests presence, not content: an entry whose name is "" is kept.
        if (!name) continue;
        AccountItem item;
        item.DisplayName = std::move(*name);
        item.ItemInstanceId = answer_json::text_at(entry, "ItemInstanceId").value_or("");
        item.RemainingUses = answer_json::whole_at(entry, "RemainingUses").value_or(0);
        items.push_back(std::move(item));
    }
    return items;
}

AccountRecord AccountRecord::from_payload(const nlohmann::json& payload) {
    AccountRecord record;
    if (const nlohmann::json* list = answer_json::array_at(payload, "UserInventory")) {
        // array_at has already checked the type, so items_of gives a list here, perhaps an empty
        // one.
        record.UserInventory = items_of(*list).value_or(std::vector<AccountItem>{});
    }
    if (const nlohmann::json* location = answer_json::object_at(payload, "location")) {
        record.country = answer_json::text_at(*location, "country");
    }
    return record;
}

}  // namespace lumenta
