#pragma once

#include <functional>
#include <string_view>

namespace lumenta {

// Rewarded videos as the reveals use them: whether one can be shown now, and showing one
// with a tag (its reward comes back as the "util" event of the ads). The game scene fills an
// empty function from the hub (`rewardedAdAvailable`, `showRewarded`); a test may put a
// double in its place.
struct RewardedVideos {
    std::function<bool()> available;
    std::function<void(std::string_view tag)> show;
};

}  // namespace lumenta
