#pragma once

#include <string>

#include "engine/display/text.h"

namespace lumenta {

// `text` as it fits on one line `max_width` content units wide in `style`: whole when it fits,
// otherwise its longest start (in whole characters) that fits with "…" after it; "…" alone when
// not even one character does. REQUIRES: `text` is valid UTF-8.
std::string fitted_text(TextMeasurer& measurer, const TextStyle& style, const std::string& text,
                        float max_width);

}  // namespace lumenta
