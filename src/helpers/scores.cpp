/*
 * Keeps a local best per leaderboard in the saved data and passes posted scores on to outside
 * services. A post reads the old best first, saves only an improvement, then submits to the
 * service picked by the platform text and calls the backend callback. Missing services, settings
 * or callback are skipped, so the local best works alone.
 */
#include "helpers/scores.h"

#include <algorithm>
#include <limits>

#include "services/platform_detection.h"

namespace lumenta {

int Scores::best(std::string_view leaderboard) {
    const auto saved = saved_->getValue(leaderboard);
    if (!saved || !saved->is_number()) return 0;
    // Clamping comes before the cast because converting a double beyond int's range is undefined;
    // a saved 3000000000 reads as 2147483647.
    const double limit = static_cast<double>(std::numeric_limits<int>::max());
    return static_cast<int>(std::clamp(saved->number(), -limit, limit));
}

PlatformLeaderboard* Scores::platform_service() const {
    if (deps_.platform == platform_text::kIos) return deps_.services.game_center;
    if (deps_.platform == platform_text::kGoogle) return deps_.services.play_games;
    return nullptr;
}

bool Scores::postScore(int score, std::string_view leaderboard) {
    // Strictly less: equalling the best is not a new one, and with nothing saved a first score of
    // 0 is not stored.
    const bool improved = best(leaderboard) < score;
    if (improved) saved_->setValue(leaderboard, score, Save::kNow);
    // Every score goes out, not only a new best: each service keeps its own best.
    if (PlatformLeaderboard* service = platform_service(); service != nullptr) {
        const std::string* id = deps_.settings != nullptr ? deps_.settings->platform_leaderboard(
                                                                leaderboard, deps_.platform)
                                                          : nullptr;
        if (id != nullptr) service->submit_score(*id, score);
    }
    if (deps_.update_score) deps_.update_score(leaderboard, score);
    return improved;
}

bool Scores::show_platform_leaderboards() {
    PlatformLeaderboard* service = platform_service();
    if (service == nullptr) return false;
    service->show_leaderboards();
    return true;
}

}  // namespace lumenta
