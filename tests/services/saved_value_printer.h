#pragma once

#include <optional>
#include <ostream>

#include "services/saved_value.h"

namespace lumenta {

// Lets GoogleTest show saved values in failure messages.
inline void PrintTo(const SavedValue& value, std::ostream* out) {
    if (value.is_text()) {
        *out << '"' << value.text() << '"';
    } else {
        *out << value.number();
    }
}

}  // namespace lumenta
