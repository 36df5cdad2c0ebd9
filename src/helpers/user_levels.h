#pragma once

#include <string_view>

#include "services/saved_data.h"

namespace lumenta {

// The player's level in each game language, saved as "level_" followed by the language code.
class UserLevels final {
  public:
    explicit UserLevels(SavedData& saved) : saved_(&saved) {}

    // The saved level; 1 when none is saved (or it is not a whole number of 1 or more, as
    // older installs wrote "na"), and then 1 is saved.
    int getUserLevel(std::string_view language);
    // Saves `level` at once.
    void setUserLevel(std::string_view language, int level);
    // Raises the level by one, saves it and returns the new level.
    int putUserLevel(std::string_view language);

  private:
    SavedData* saved_;
};

}  // namespace lumenta
