/*
 * Reads and parses a resource file afresh on each call, without caching.
 */
#include "services/resource_tables.h"

#include <nlohmann/json.hpp>
#include <string>

namespace lumenta {

std::optional<nlohmann::json> ResourceTables::getTable(std::string_view file_name) const {
    std::string text;
    if (!files_.read(resource_dir_ / file_name, text).ok()) return std::nullopt;
    // Passing false makes bad JSON a discarded value instead of an exception.
    nlohmann::json table = nlohmann::json::parse(text, nullptr, false);
    if (table.is_discarded()) return std::nullopt;
    return table;
}

}  // namespace lumenta
