/*
 * Keeps the last list of each name and the set of names with a request out. Both ways a request
 * can end clear the name before dispatching, so a listener already sees the final state.
 */
#include "account/leaderboards.h"

namespace lumenta {

const std::vector<LeaderboardEntry>* Leaderboards::find(std::string_view name) const {
    const auto it = lists_.find(name);
    return it == lists_.end() ? nullptr : &it->second;
}

void Leaderboards::store(const std::string& name, std::vector<LeaderboardEntry> list) {
    lists_[name] = std::move(list);
    pending_.erase(name);
    events_->dispatch(LeaderboardReadyEvent{name, false});
}

void Leaderboards::fail(const std::string& name) {
    pending_.erase(name);
    events_->dispatch(LeaderboardReadyEvent{name, true});
}

bool Leaderboards::pending(std::string_view name) const {
    return pending_.find(name) != pending_.end();
}

}  // namespace lumenta
