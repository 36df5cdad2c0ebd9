#include "services/resource_tables.h"

#include <nlohmann/json.hpp>
#include <string>

#include "base/bounded_json.h"

namespace lumenta {

std::optional<nlohmann::json> ResourceTables::getTable(std::string_view file_name) const {
    nlohmann::json table;
    if (!read_json_file(files_, resource_dir_ / file_name, table).ok()) return std::nullopt;
    return table;
}

}  // namespace lumenta
