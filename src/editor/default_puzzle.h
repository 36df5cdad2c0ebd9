#pragma once

#include <string_view>

namespace lumenta {

// A puzzle the editor opens with: its grid lines and its words, each separated by "\n". The
// editor draws and verifies it at once, so it must be a sound 10 x 10 puzzle whose every word
// is found (16 words, across, down and along both diagonals, several backwards).
struct DefaultPuzzle {
    std::string_view puzzle;
    std::string_view list;
};

constexpr DefaultPuzzle default10() {
    return {
        "OSIGNATURE\n"
        "WCRYSTALIS\n"
        "LSTOVESORT\n"
        "NENSIXTYCE\n"
        "BEAEBTHAHL\n"
        "KUTDVWGPII\n"
        "LQLTEEIASF\n"
        "JOXBIRSLEO\n"
        "OLIKYKKMLR\n"
        "TNETNOCJPP",
        "PALM\n"
        "LEADER\n"
        "PROFILE\n"
        "CRYSTAL\n"
        "KILO\n"
        "TEXT\n"
        "SIGNATURE\n"
        "CONTENT\n"
        "BULB\n"
        "CHISEL\n"
        "SIGHT\n"
        "STOVE\n"
        "KITTEN\n"
        "SIXTY\n"
        "SEVEN\n"
        "SORT",
    };
}

}  // namespace lumenta
