/*
 * Asks the page for the dark mode and online state; the offline option answers without asking it.
 */
#include "engine/web/browser_device.h"

#include "engine/web/web_js.h"

namespace lumenta {

bool BrowserDevice::system_dark_mode() const {
    return lumenta_web_dark_mode() != 0;
}

std::optional<bool> BrowserDevice::network_reachable() const {
    if (options_.offline) return false;
    return lumenta_web_online() != 0;
}

}  // namespace lumenta
