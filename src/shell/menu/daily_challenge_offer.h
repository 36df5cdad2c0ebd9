#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>

#include "base/random.h"
#include "shell/menu/daily_challenge.h"

namespace lumenta {

// The daily challenge of the run: the first offer reads the file of challenges and holds one of
// its first 80 entries, drawn at random with the same chance for each; every later offer of the
// run shows that same challenge. While none could be held (the file is missing, unreadable or
// holds no good entry among its first 80), each offer tries the file again.
class DailyChallengeOffer final {
  public:
    static constexpr std::size_t kPool = 80;
    // Reads the file: its decoded JSON, or none.
    using Reader = std::function<std::optional<nlohmann::json>()>;

    DailyChallengeOffer(Reader reader, Random& random)
        : reader_(std::move(reader)), random_(&random) {}

    // The challenge held for the run, picking one first if none is held yet; null when none
    // could be held.
    const DailyChallenge* offer();
    const DailyChallenge* held() const { return held_ ? &*held_ : nullptr; }
    // Which entry of the file is held (from 0), for dumps.
    std::optional<std::size_t> held_index() const { return held_index_; }

  private:
    Reader reader_;
    Random* random_;
    std::optional<DailyChallenge> held_;
    std::optional<std::size_t> held_index_;
};

}  // namespace lumenta
