#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/color.h"
#include "engine/display/node.h"
#include "puzzle/board_event.h"

namespace lumenta {

// How a board is to be drawn and whom it tells, as handed to BoardView::createPuzzleViewer.
struct BoardParams {
    static constexpr std::string_view kDefaultTileImage = "images/fillW.png";
    // The game type that selects the no-list mode.
    static constexpr std::string_view kNoListGameType = "noList";

    // Picture of every tile, relative to the resource directory.
    std::string tileImg{kDefaultTileImage};
    // Font file of the letters; none: the board's editor font.
    std::optional<std::string> letterFont;
    // Size of the letters; none: the base letter size plus 4.
    std::optional<float> letterSize;
    // Red, green and blue of the letters (alpha is not used).
    Color letterColor{0, 0, 0, 1};
    // Called with each event; none: no events are sent.
    BoardListener listener;
    // Called when a selection spells nothing (a drag off its start tile, or two tiles in
    // line) with the line of that selection, drawn already in the board's lines layer; the
    // callee shakes or fades it and removes it. None: the line goes at once.
    std::function<void(NodeHandle line)> on_miss;
    // "noList" selects the no-list mode; anything else, or none, the normal mode.
    std::optional<std::string> gameType;
    // The full word list that also counts in the no-list mode.
    std::vector<std::string> allWords;
};

}  // namespace lumenta
