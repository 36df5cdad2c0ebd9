#include "helpers/look.h"

#include "services/saved_keys.h"

namespace lumenta {
namespace {

bool is_one(const std::optional<SavedValue>& v) {
    return v && v->whole_number() && *v->whole_number() == 1;
}

}  // namespace

bool Look::isDarkMode() const {
    if (is_one(saved_->getValue(saved_keys::kAutoDarkMode))) return device_->system_dark_mode();
    return is_one(saved_->getValue(saved_keys::kDarkMode));
}

}  // namespace lumenta
