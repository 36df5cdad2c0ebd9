#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/display/group.h"
#include "engine/display/text.h"
#include "engine/time/scheduler.h"
#include "engine/widgets/scroll_view.h"
#include "helpers/globals.h"
#include "leaderboard/leaderboard_layout.h"
#include "leaderboard/leaderboard_rows.h"

namespace lumenta {

// Draws one leaderboard list: the header bar with the leaderboard's name, the column titles
// and the rows in a scrolling area, the player's own row bold and in the highlight colour.
class LeaderboardView final {
  public:
    struct Deps {
        Globals& utils;
        TextMeasurer& text;
        Scheduler& scheduler;
    };
    // What was drawn: the group holding it all, and the rows' area.
    struct Built {
        Group* group = nullptr;
        ScrollView* area = nullptr;
    };

    // The highlight colour of the player's own row.
    static constexpr Color kOwnColor{0.91F, 0.59F, 0.48F, 1};
    static constexpr float kRowTextSize = 15;
    static constexpr float kOwnTextSize = 16;
    static constexpr float kHeaderTextSize = 20;
    static constexpr float kTitleTextSize = 15;

    // Draws `rows` of the leaderboard `name` into a new group of `parent`. With no rows the
    // header and the titles stand alone, with a line saying that nobody has scored yet. With
    // an own row, the area is scrolled so that it stands in the middle when it can.
    static Built draw(Group& parent, const Deps& deps, const LeaderboardLayout& layout,
                      const std::string& name, const std::vector<LeaderboardRow>& rows);
};

}  // namespace lumenta
