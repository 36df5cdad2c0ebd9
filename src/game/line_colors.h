#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumenta {

// The colours of the board's lines over found words ("#rrggbb"), by the name of the saved
// colour set: their own for "original" and "llgg1", those of "ab1" for any other name, and for
// none (an empty name).
const std::vector<std::string>& board_line_colors(std::string_view color_set);

}  // namespace lumenta
