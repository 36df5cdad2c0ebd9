#pragma once

#include <optional>
#include <string>

#include "services/app_events.h"
#include "services/platform/ad_adapter.h"

namespace lumenta {

// The hub's answer to a notice of the ads layer: a rewarded video that earned its reward
// ("reward" of type "rewardedVideo") becomes the "util" event of the ads with the reward type
// kept for the request; every other notice is answered with nothing.
std::optional<RewardEarnedEvent> reward_for(const AdNotice& notice,
                                            const std::optional<std::string>& rewardType);

}  // namespace lumenta
