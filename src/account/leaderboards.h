#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "account/leaderboard_list.h"
#include "services/event_dispatcher.h"

namespace lumenta {

// The hub's `leaderboards`: leaderboard name to the last list received for it, for the run
// (empty at start, never saved), and which names have a request out. Every list stored is
// announced as a "leaderboard" event of its name; a request that ended without a list is
// announced as the same event with `isError` "true". Event thread only.
class Leaderboards final {
  public:
    // REQUIRES: `events` outlives the store.
    explicit Leaderboards(EventDispatcher& events) : events_(&events) {}

    // The list stored under `name`, or null when none has arrived in this run.
    const std::vector<LeaderboardEntry>* find(std::string_view name) const;
    // Stores `list` under `name` (an empty list too), replacing an earlier one, ends the
    // request of that name, and dispatches the "leaderboard" event of `name`.
    void store(const std::string& name, std::vector<LeaderboardEntry> list);
    // A request for `name` ended without a list: nothing is stored, and the failure is
    // dispatched.
    void fail(const std::string& name);

    // Whether a request for `name` is out; set by whoever sends it.
    bool pending(std::string_view name) const;
    void set_pending(const std::string& name) { pending_.insert(name); }

  private:
    EventDispatcher* events_;
    std::map<std::string, std::vector<LeaderboardEntry>, std::less<>> lists_;
    std::set<std::string, std::less<>> pending_;
};

}  // namespace lumenta
