/*
 * Turns leaderboard entries into display strings, one row per entry in the same order, with
 * placeholders where a value is absent. The player's row is marked during that conversion, so the
 * later search needs only the flag and no ids.
 */
#include "leaderboard/leaderboard_rows.h"

#include <limits>

namespace lumenta {
namespace {

constexpr const char* kNotAvailable = "NA";
constexpr const char* kNoName = "...";

}  // namespace

std::vector<LeaderboardRow> rows_of(const std::vector<LeaderboardEntry>& list,
                                    const std::optional<std::string>& own_id) {
    std::vector<LeaderboardRow> rows;
    rows.reserve(list.size());
    for (const LeaderboardEntry& entry : list) {
        LeaderboardRow row;
        // Positions count from 0; the largest one has no next number to show.
        row.rank = entry.Position && *entry.Position < std::numeric_limits<std::int64_t>::max()
                       ? std::to_string(*entry.Position + 1)
                       : kNotAvailable;
        row.name = entry.DisplayName && !entry.DisplayName->empty() ? *entry.DisplayName : kNoName;
        row.score = entry.StatValue ? std::to_string(*entry.StatValue) : kNotAvailable;
        // An empty id matches nothing, otherwise every entry with an empty PlayerId would be
        // marked as the player's.
        row.own = own_id && !own_id->empty() && entry.PlayerId == *own_id;
        rows.push_back(std::move(row));
    }
    return rows;
}

std::optional<std::size_t> own_row(const std::vector<LeaderboardRow>& rows) {
    // Stops at the first marked row, so duplicates further down are ignored.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].own) return i;
    }
    return std::nullopt;
}

}  // namespace lumenta
