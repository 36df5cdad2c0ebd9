/*
 * Answers membership and size questions about JSON arrays and objects, trying keys before a linear
 * search of the values.
 */
#include "services/table_helpers.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace lumenta {
using nlohmann::json;

namespace {

// True when `item` is a whole number from 1 to `length`: a position of a list that long.
bool is_position(const json& item, std::size_t length) {
    if (!item.is_number()) return false;
    const double n = item.get<double>();
    return std::trunc(n) == n && n >= 1.0 && n <= static_cast<double>(length);
}

}  // namespace

bool inTable(const json& table, const json& item) {
    if (item.is_null()) return false;
    if (table.is_array()) {
        // For [5, 7], item 2 matches as a position and 7 as an element, while 3 matches neither.
        if (is_position(item, table.size())) return true;
        return std::find(table.begin(), table.end(), item) != table.end();
    }
    if (table.is_object()) {
        // The is_string() test must come first, since get_ref throws on an item of another type.
        if (item.is_string() && table.contains(item.get_ref<const std::string&>())) return true;
        return std::any_of(table.begin(), table.end(),
                           [&item](const json& value) { return value == item; });
    }
    return false;
}

std::size_t tableLength(const json& table) {
    return table.is_array() || table.is_object() ? table.size() : 0;
}

}  // namespace lumenta
