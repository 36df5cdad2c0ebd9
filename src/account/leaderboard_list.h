#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A leaderboard list as the backend sends it, read into typed entries. The list comes from
// outside and holds other players' names, so every field is checked and every name cleaned.
namespace lumenta {

// One entry of a leaderboard list. A field the answer lacks, or holds in a form that cannot be
// read, is none.
struct LeaderboardEntry final {
    // The place in the leaderboard, counted from 0.
    std::optional<std::int64_t> Position;
    // The player's display name: valid UTF-8 without control or direction-override characters,
    // at most kMaxNameChars characters; none when missing or empty after cleaning.
    std::optional<std::string> DisplayName;
    // The player's value of the statistic (the score).
    std::optional<std::int64_t> StatValue;
    // `Profile`'s `PlayerId`: the player's backend id.
    std::optional<std::string> PlayerId;
    friend bool operator==(const LeaderboardEntry&, const LeaderboardEntry&) = default;
};

namespace leaderboard_list {

// Names longer than this (in characters) are cut; the backend allows 25.
inline constexpr std::size_t kMaxNameChars = 32;
// Lists longer than this keep their first entries only; the backend sends 100 at most.
inline constexpr std::size_t kMaxEntries = 200;
// Ids longer than this (in bytes) are dropped: no backend id is that long.
inline constexpr std::size_t kMaxIdBytes = 128;

// `text` with every byte sequence that is not well-formed UTF-8 replaced by U+FFFD.
std::string repair_utf8(std::string_view text);

// A name as it may be shown: invalid UTF-8 replaced by U+FFFD; control characters, direction
// marks, overrides and isolates, line and paragraph separators and emoji skin-tone modifiers
// dropped; spaces at both ends
// trimmed; cut to kMaxNameChars characters. Empty when nothing is left.
std::string clean_name(std::string_view name);

// The entries of `list` (a JSON array of objects with `Position`, `DisplayName`, `StatValue`
// and `Profile` {`PlayerId`}), in order; items that are not objects are skipped.
std::vector<LeaderboardEntry> entries_of(const nlohmann::json& list);

// The leaderboard list of an answer body: its `data`'s `Leaderboard`. None when the body is
// empty, too big, not JSON, not an object, or holds no `data` object or no `Leaderboard` array.
// Invalid UTF-8 in the body is repaired before it is parsed, so one bad name does not cost the
// whole list.
std::optional<std::vector<LeaderboardEntry>> list_of_body(std::string_view body);

}  // namespace leaderboard_list
}  // namespace lumenta
