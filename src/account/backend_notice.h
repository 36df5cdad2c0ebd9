#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "account/account_record.h"

namespace lumenta {

// What the backend client reports (its "backEnd" notices), by `type`.
enum class BackendNoticeType {
    kInit,              // the client finished initialising (an error: the backend is unreachable)
    kAuth,              // the client's sign-in ended
    kCurrency,          // the player's virtual currency changed
    kConsumeItem,       // a consumable was used
    kGetUserInventory,  // the inventory was read
};

struct BackendNotice final {
    BackendNoticeType type = BackendNoticeType::kInit;
    bool isError = false;
    // "auth" without error: the account record of the sign-in.
    std::optional<AccountRecord> InfoResultPayload;
    // "consumeItem" without error: the item used and the uses left.
    std::string ItemInstanceId;
    std::int64_t RemainingUses = 0;
    // "getUserInventory" without error: the inventory, when the answer held one.
    std::optional<std::vector<AccountItem>> Inventory;

    static BackendNotice of(BackendNoticeType type, bool is_error) {
        BackendNotice notice;
        notice.type = type;
        notice.isError = is_error;
        return notice;
    }
};

// The client's "logEvent" notices: an analytics event name.
struct BackendLogEvent final {
    std::string name;
};

}  // namespace lumenta
