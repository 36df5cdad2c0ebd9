#pragma once

#include <optional>
#include <string>
#include <vector>

#include "account/leaderboard_list.h"

namespace lumenta {

// What one row of the leaderboard shows: the rank (`Position` + 1, "NA" without a position),
// the name (`DisplayName`, "..." when missing or empty), the score (`StatValue`, "NA" when
// missing), and whether it is the player's own entry (its `Profile`'s `PlayerId` equals the
// player's backend id).
struct LeaderboardRow final {
    std::string rank;
    std::string name;
    std::string score;
    bool own = false;
    friend bool operator==(const LeaderboardRow&, const LeaderboardRow&) = default;
};

// The rows of `list`, in list order; `own_id` is the player's backend id, none before any
// sign-in (then no row is the player's).
std::vector<LeaderboardRow> rows_of(const std::vector<LeaderboardEntry>& list,
                                    const std::optional<std::string>& own_id);

// The index of the first row that is the player's, or none.
std::optional<std::size_t> own_row(const std::vector<LeaderboardRow>& rows);

}  // namespace lumenta
