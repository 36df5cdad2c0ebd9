#include "shell/menu/notification_permission.h"

namespace lumenta {

bool NotificationPermission::needs_request(int android_api_level) {
    return android_api_level <= 0 || android_api_level >= kFirstAskingLevel;
}

void NotificationPermission::request(const Device& device, std::ostream& log) {
    if (!needs_request(device.android_api_level())) return;
    // No prompt exists here to ask; the answer is the one a desktop always has.
    log << "notifications: " << kPermission << " granted (no prompt on " << device.os() << ")"
        << std::endl;
}

}  // namespace lumenta
