/*
 * Keeps one level per language in the saved data, written at once on each change; reading a
 * missing or unusable level also writes, putting 1 in its place.
 */
#include "helpers/user_levels.h"

#include <limits>

#include "services/saved_keys.h"

namespace lumenta {

int UserLevels::getUserLevel(std::string_view language) {
    const std::string key = saved_keys::level_key(language);
    const auto saved = saved_->getValue(key);
    if (saved) {
        const auto whole = saved->whole_number();
        // Leaving out the largest int lets `putUserLevel()` add one without overflow.
        if (whole && *whole >= 1 && *whole < std::numeric_limits<int>::max()) {
            return static_cast<int>(*whole);
        }
    }
    saved_->setValue(key, 1, Save::kNow);
    return 1;
}

void UserLevels::setUserLevel(std::string_view language, int level) {
    saved_->setValue(saved_keys::level_key(language), level, Save::kNow);
}

int UserLevels::putUserLevel(std::string_view language) {
    const int level = getUserLevel(language) + 1;
    setUserLevel(language, level);
    return level;
}

}  // namespace lumenta
