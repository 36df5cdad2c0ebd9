/*
 * Maps a saved colour set's name to one of three fixed lists of five line colours; the lists are
 * function-local statics, built on the first call and kept until the program exits, so callers may
 * hold the returned reference.
 */
#include "game/line_colors.h"

namespace lumenta {

const std::vector<std::string>& board_line_colors(std::string_view color_set) {
    static const std::vector<std::string> kOriginal = {"#D46C42", "#FF824F", "#DEA087", "#FFB89C",
                                                       "#DEA087"};
    static const std::vector<std::string> kLlgg1 = {"#806065", "#FF738A", "#FFBFCA", "#803945",
                                                    "#CC99A2"};
    static const std::vector<std::string> kAb1 = {"#1AFDCC", "#15E5FF", "#FF24CD", "#C822FF",
                                                  "#0DFE41"};
    if (color_set == "original") return kOriginal;
    if (color_set == "llgg1") return kLlgg1;
    return kAb1;
}

}  // namespace lumenta
