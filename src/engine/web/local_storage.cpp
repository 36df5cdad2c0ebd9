/*
 * Reads and writes one browser local-storage entry through the C functions of the browser half.
 */
#include "engine/web/local_storage.h"

#include <cstdlib>

#include "engine/web/web_js.h"

namespace lumenta {

std::optional<std::string> LocalStorageValue::get() {
    char* value = lumenta_web_storage_get(key_.c_str());
    // A missing entry gives nullopt, which differs from a stored empty string.
    if (value == nullptr) return std::nullopt;
    std::string out(value);
    std::free(value);
    return out;
}

bool LocalStorageValue::set(const std::string& value) {
    return lumenta_web_storage_set(key_.c_str(), value.c_str()) != 0;
}

}  // namespace lumenta
