#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/group.h"
#include "engine/display/text.h"
#include "game/game_type.h"
#include "helpers/globals.h"
#include "shell/menu/menu_layout.h"

namespace lumenta {

// The menu's main group: the logo and the buttons of the play layout or of the language grid,
// built anew from the saved settings each time the menu shows.
class MainGroup final {
  public:
    // What a button does when the finger goes down on it.
    enum class Action { kStartGame, kDailyChallenge, kChangeLanguage };

    // A touchable element: its id (a language code for those that start a game), its label,
    // what it does, and for a game its type (none on the language buttons) and stars.
    struct Button {
        std::string id;
        std::string label;
        Action action = Action::kStartGame;
        std::optional<GameType> gameTypeId;
        int starNumber = 0;
        NodeHandle node;
        // The face's colour as built.
        Color face;
    };

    struct Built {
        Group* group = nullptr;
        Text* logo = nullptr;
        std::vector<Button> buttons;
        // The daily-challenge button carries the mark of a challenge finished today.
        NodeHandle daily_mark;
    };

    // Builds the main group of `kind` into `view`; `screen` is the visible area and
    // `on_press` runs with a copy of the button touched.
    static Built build(Group& view, Globals& utils, TextMeasurer& text, MenuLayout::Kind kind,
                       const Rect& screen, const std::function<void(const Button&)>& on_press);
    // The logo's colour: white in dark mode, black otherwise.
    static Color logo_color(bool dark) { return dark ? Color{1, 1, 1, 1} : Color{0, 0, 0, 1}; }
};

}  // namespace lumenta
