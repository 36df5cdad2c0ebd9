#pragma once

#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>
#include <utility>

#include "base/file_system.h"

namespace lumenta {

// Reads the JSON files shipped in the app's resource directory, such as "dc.json".
// `files` must outlive it.
class ResourceTables final {
  public:
    ResourceTables(FileSystem& files, std::filesystem::path resource_dir)
        : files_(files), resource_dir_(std::move(resource_dir)) {}

    // The decoded content of `file_name` (relative to the resource directory), or none when
    // the file is missing, cannot be read or is not JSON.
    std::optional<nlohmann::json> getTable(std::string_view file_name) const;

  private:
    FileSystem& files_;
    std::filesystem::path resource_dir_;
};

}  // namespace lumenta
