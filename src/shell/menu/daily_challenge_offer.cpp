/*
 * Draws a challenge on the first successful offer and keeps it, so the reader is not called again
 * after that.
 */
#include "shell/menu/daily_challenge_offer.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

namespace lumenta {

const DailyChallenge* DailyChallengeOffer::offer() {
    if (held_) return &*held_;
    // An empty reader counts as a missing file.
    const std::optional<nlohmann::json> table = reader_ ? reader_() : std::nullopt;
    if (!table || !table->is_array()) return nullptr;
    // Bad entries drop out of the draw, so every good one keeps the same chance.
    std::vector<std::pair<std::size_t, DailyChallenge>> pool;
    const std::size_t count = std::min(kPool, table->size());
    for (std::size_t i = 0; i < count; ++i) {
        if (auto challenge = DailyChallenge::from_json((*table)[i])) {
            pool.emplace_back(i, std::move(*challenge));
        }
    }
    if (pool.empty()) return nullptr;
    // The pool keeps each file index beside its challenge: if entry 1 is bad, pool position 1
    // holds entry 2.
    auto& [index, challenge] =
        pool[static_cast<std::size_t>(random_->between(0, static_cast<int>(pool.size()) - 1))];
    held_index_ = index;
    held_ = std::move(challenge);
    return &*held_;
}

}  // namespace lumenta
