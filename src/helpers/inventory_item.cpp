/*
 * Converts inventory records between the backend's JSON and `InventoryItem`, refusing a record at
 * the first field of the wrong type instead of repairing it. One table of the optional text fields
 * drives both reading and writing, so the two directions cover the same keys. The required name
 * and the numeric price are handled apart from it.
 */
#include "helpers/inventory_item.h"

#include <array>
#include <nlohmann/json.hpp>
#include <utility>

namespace lumenta {
namespace {

constexpr const char* kDisplayName = "DisplayName";
constexpr const char* kUnitPrice = "UnitPrice";

// The optional text fields, by their backend names.
template <typename Item>
auto text_fields(Item& item) {
    // The pairs point into `item`, so it must outlive the array. All pairs need one type, which
    // keeps the numeric `UnitPrice` out.
    return std::array{std::pair{"ItemId", &item.ItemId},
                      std::pair{"ItemInstanceId", &item.ItemInstanceId},
                      std::pair{"Annotation", &item.Annotation},
                      std::pair{"CatalogVersion", &item.CatalogVersion},
                      std::pair{"PurchaseDate", &item.PurchaseDate}};
}

}  // namespace

std::optional<InventoryItem> InventoryItem::from_json(const nlohmann::ordered_json& record) {
    if (!record.is_object()) return std::nullopt;
    const auto name = record.find(kDisplayName);
    if (name == record.end() || !name->is_string()) return std::nullopt;
    InventoryItem item;
    item.DisplayName = name->get<std::string>();
    for (const auto& [key, field] : text_fields(item)) {
        const auto it = record.find(key);
        // A missing key leaves the field empty, but a JSON null is present and no string, so it
        // fails the record.
        if (it == record.end()) continue;
        if (!it->is_string()) return std::nullopt;
        *field = it->get<std::string>();
    }
    if (const auto price = record.find(kUnitPrice); price != record.end()) {
        if (!price->is_number()) return std::nullopt;
        item.UnitPrice = price->get<double>();
    }
    return item;
}

Status InventoryItem::parse_list(const nlohmann::ordered_json& list,
                                 std::vector<InventoryItem>& out) {
    if (!list.is_array()) return Status::corruption("inventory: not a list");
    std::vector<InventoryItem> items;
    items.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto item = from_json(list[i]);
        // Positions count from 1: a bad record at index 0 gives "inventory item 1: bad".
        if (!item) return Status::corruption("inventory item " + std::to_string(i + 1) + ": bad");
        items.push_back(std::move(*item));
    }
    out = std::move(items);
    return Status::success();
}

nlohmann::json InventoryItem::to_json() const {
    nlohmann::json j = {{kDisplayName, DisplayName}};
    for (const auto& [key, field] : text_fields(*this)) {
        // Empty fields are left out, since `from_json` would refuse a null.
        if (*field) j[key] = **field;
    }
    if (UnitPrice) j[kUnitPrice] = *UnitPrice;
    return j;
}

}  // namespace lumenta
