/*
 * Folds the save notices into one pending message that take() hands out; the told flags are set
 * only there, so a message withdrawn before being taken does not use up its one chance.
 */
#include "services/saving_watch.h"

#include <utility>

namespace lumenta {

void SavingWatch::on_notice(const SavedData::Notice& notice) {
    using Kind = SavedData::Notice::Kind;
    switch (notice.kind) {
        case Kind::kWriteFailed:
        case Kind::kKeepAsideFailed:
            // After a told failure, a recovery withdrawn here leaves nothing pending, and the next
            // kSavedAgain queues it again because recovery_told_ is still false.
            if (pending_ == Tell::kSavingWorksAgain) pending_.reset();  // not true any more
            if (!failure_told_) pending_ = Tell::kSavingFails;
            break;
        case Kind::kSavedAgain:
            if (pending_ == Tell::kSavingFails) {
                pending_.reset();  // mended before the player heard of it
            } else if (failure_told_ && !recovery_told_) {
                pending_ = Tell::kSavingWorksAgain;
            }
            break;
        case Kind::kUnreadable:
        case Kind::kSomeUnreadable:
        case Kind::kKeptAside:
            break;
    }
}

std::optional<SavingWatch::Tell> SavingWatch::take() {
    const auto told = std::exchange(pending_, std::nullopt);
    if (told == Tell::kSavingFails) failure_told_ = true;
    if (told == Tell::kSavingWorksAgain) recovery_told_ = true;
    return told;
}

}  // namespace lumenta
