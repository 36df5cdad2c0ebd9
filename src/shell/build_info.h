#pragma once

#include <string>

namespace lumenta {

// Facts fixed when the game was built.
struct BuildInfo {
    static constexpr const char* kAppName = "lumenta";
    static constexpr const char* kPackageId = "com.tarnvale.lumenta";
    static constexpr const char* kMode = "release";
    // The version text, e.g. "24.09.02".
    static std::string version();
    // The resource directory of the source tree the game was built from; used when no
    // installed resource directory is given.
    static std::string source_resource_dir();
};

}  // namespace lumenta
