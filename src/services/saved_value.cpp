#include "services/saved_value.h"

#include <cassert>
#include <cmath>

namespace lumenta {

double SavedValue::number() const {
    assert(is_number() && "SavedValue::number() called on a text");
    return std::get<double>(value_);
}

const std::string& SavedValue::text() const {
    assert(is_text() && "SavedValue::text() called on a number");
    return std::get<std::string>(value_);
}

std::optional<std::int64_t> SavedValue::whole_number() const {
    if (!is_number()) return std::nullopt;
    const double n = std::get<double>(value_);
    // Beyond 2^53 a double no longer holds every whole number, so it is not taken for one.
    constexpr double kLargestExact = 9007199254740992.0;
    if (!std::isfinite(n) || std::trunc(n) != n || std::fabs(n) > kLargestExact) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(n);
}

}  // namespace lumenta
