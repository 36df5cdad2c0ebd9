#pragma once

#include <functional>
#include <string>

namespace lumenta {

// What the house card promotes, and whom it tells how it ended.
struct HouseCardParams {
    enum class Promotion { kDailyChallenge, kLanguage };
    Promotion promotion = Promotion::kDailyChallenge;
    // The game language promoted (a language code); used by kLanguage only.
    std::string language;
    // Called once as the card closes: true when it was watched to its end.
    std::function<void(bool watched)> on_end;
};

}  // namespace lumenta
