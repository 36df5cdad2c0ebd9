#pragma once

#include <optional>

#include "services/saved_data.h"

namespace lumenta {

// Decides what the player is told about saving, from the notices of SavedData: at most once per
// run that progress cannot be saved (after a failed or skipped save), and then at most once that
// it is saved again. What stops being true before it was taken is dropped: a failure mended
// before the player heard of it, or a recovery followed by a new failure. Single-threaded.
class SavingWatch final {
  public:
    enum class Tell {
        kSavingFails,       // saves fail; the game keeps trying at each saving call
        kSavingWorksAgain,  // a save worked after the player was told they fail
    };

    // Feeds one notice of SavedData.
    void on_notice(const SavedData::Notice& notice);

    // What is to be told now, if anything; it is told once, so this clears it.
    std::optional<Tell> take();

  private:
    std::optional<Tell> pending_;
    bool failure_told_ = false;
    bool recovery_told_ = false;
};

}  // namespace lumenta
