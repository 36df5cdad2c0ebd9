/*
 * Compares phase and type exactly, so a "closed" notice yields nothing; a match without a reward
 * type still yields an event, with an empty text.
 */
#include "services/platform/advert_listener.h"

namespace lumenta {

std::optional<RewardEarnedEvent> reward_for(const AdNotice& notice,
                                            const std::optional<std::string>& rewardType) {
    if (notice.phase != ad_text::kPhaseReward || notice.type != ad_text::kRewardedVideo) {
        return std::nullopt;
    }
    return RewardEarnedEvent{rewardType.value_or("")};
}

}  // namespace lumenta
