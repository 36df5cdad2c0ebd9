/*
 * Returns two build-time macros, the version text and the source tree's resource directory, as
 * strings.
 */
#include "shell/build_info.h"

namespace lumenta {

std::string BuildInfo::version() {
    return LUMENTA_VERSION;
}
std::string BuildInfo::source_resource_dir() {
    return LUMENTA_RESOURCE_DIR;
}

}  // namespace lumenta
