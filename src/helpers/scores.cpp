#include "helpers/scores.h"

#include <algorithm>
#include <limits>

namespace lumenta {

int Scores::best(std::string_view leaderboard) {
    const auto saved = saved_->getValue(leaderboard);
    if (!saved || !saved->is_number()) return 0;
    const double limit = static_cast<double>(std::numeric_limits<int>::max());
    return static_cast<int>(std::clamp(saved->number(), -limit, limit));
}

bool Scores::postScore(int score, std::string_view leaderboard) {
    if (best(leaderboard) >= score) return false;
    saved_->setValue(leaderboard, score, Save::kNow);
    return true;
}

}  // namespace lumenta
