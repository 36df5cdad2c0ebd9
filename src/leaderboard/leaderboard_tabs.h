#pragma once

#include <functional>
#include <string>

#include "engine/display/group.h"
#include "engine/display/text.h"
#include "helpers/globals.h"
#include "leaderboard/leaderboard_layout.h"

namespace lumenta {

// The two tabs under the header that switch between the classic leaderboard and the no-list
// one: a track across the header's width with one segment per board, the chosen one filled
// with the accent colour. Touching the other tab calls `on_pick` with its leaderboard name.
class LeaderboardTabs final {
  public:
    // The tabs' ids are this prefix followed by the leaderboard name.
    static constexpr const char* kIdPrefix = "tab_";

    // Builds the tabs into a new group of `parent` with `chosen` marked; returns the group.
    static Group* build(Group& parent, Globals& utils, TextMeasurer& text,
                        const LeaderboardLayout& layout, const std::string& chosen,
                        const std::function<void(const std::string&)>& on_pick);
};

}  // namespace lumenta
