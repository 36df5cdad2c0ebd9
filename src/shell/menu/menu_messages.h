#pragma once

#include <string>

#include "helpers/globals.h"
#include "overlays/message_box_params.h"

namespace lumenta {

// The message boxes the menu shows, all 200 high and without a cancel action, so their close
// buttons only close them.
class MenuMessages final {
  public:
    static constexpr float kBoxHeight = 200;

    // The labels are the texts of keys "ok", "go" and "no" in the interface language, and
    // each box carries its icon in the badge.

    // "info" / "noConnection" with the "info" icon, closed with "ok".
    static MessageBoxParams no_connection(const Globals& utils);
    // The challenge's description with the "play" icon, "go" (action "dailyChallenge") and
    // "no".
    static MessageBoxParams challenge_offer(const Globals& utils, const std::string& description);
    // "dailyChallengeError" with the "info" icon, closed with "ok".
    static MessageBoxParams challenge_error(const Globals& utils);
};

}  // namespace lumenta
