#pragma once

#include <ostream>
#include <string_view>

#include "engine/device/device.h"

namespace lumenta {

// The step of the menu's creation that asks for the right to post notifications. Android below
// API level 32 needs no asking; from 32 on, and wherever no Android level is reported, the
// permission is asked for, and the answer is only written to the log.
//
// The platforms this build runs on have no such prompt: a desktop app may post notifications
// without asking. There the step writes the answer it stands for, "granted", to the log.
class NotificationPermission final {
  public:
    static constexpr std::string_view kPermission = "android.permission.POST_NOTIFICATIONS";
    static constexpr int kFirstAskingLevel = 32;

    // False for Android API levels 1 to 31; true otherwise (0: no level reported).
    static bool needs_request(int android_api_level);
    // Runs the step for `device`, writing one line to `log` when it asks.
    static void request(const Device& device, std::ostream& log);
};

}  // namespace lumenta
