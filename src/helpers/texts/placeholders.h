#pragma once

#include <string>
#include <string_view>

#include "helpers/texts/text_value.h"

namespace lumenta {

// `text` with every `##name##` whose name is in `values` replaced by that value. Placeholders
// without a value stay as they are. The text is scanned once from left to right, so a value
// that itself holds `##name##` is never filled in again.
std::string fill_placeholders(std::string_view text, const TextValues& values);

}  // namespace lumenta
