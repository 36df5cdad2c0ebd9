#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/random.h"
#include "engine/display/group.h"
#include "engine/display/text.h"
#include "game/color_set_ops.h"

namespace lumenta {

// The words to find, as buttons under the board: three columns centred at 1/6, 3/6 and 5/6 of
// the screen width, filled row by row, the k-th row centred 25 x k below the base line. Each
// button is a rounded rectangle a third of the width less 5 wide and 20 high, outlined in
// colour 2 of the colour set (filled grey 0.4 in dark mode), with the word's id and a label
// that hides `stars` letters (black, white in dark mode). A found word's button is filled
// with the colour of its line (colour 1 when it has none).
//
// The buttons live in a group of their own, added to the parent when the view is made and
// owned by it. REQUIRES: that parent, and everything in `Deps`, outlive the view.
class WordButtons final {
  public:
    struct Deps {
        TextMeasurer& text;
        ColorSetOps colors;
        // Draws the letters each label hides.
        Random& random;
        // Runs with the button's word (unmasked) when a finger goes down on it; may be empty.
        std::function<void(const std::string& word)> on_touch = {};
    };

    // What the view knows of one button.
    struct Button {
        // The listed word, unmasked.
        std::string id;
        NodeHandle box;
        // The label on the button; it lives as long as the box.
        Text* label = nullptr;
        bool found = false;
        // The line through the label of a found word.
        NodeHandle strike;
    };

    // Where the buttons go: the visible screen width, the line their rows are counted from,
    // and whether the look is dark. The defaults are the phone's list across the whole width;
    // a wider screen gives the list an area of its own (its left edge and `screen_width`
    // across), a number of columns, the rows' spacing, the buttons' height and label size.
    struct Placement {
        float screen_width = 320;
        float base_line = 0;
        bool dark = false;
        float left = 0;
        int columns = 3;
        float row_spacing = 25;
        float button_height = 20;
        float label_size = 13;
    };

    WordButtons(Group& parent, Deps deps);
    WordButtons(const WordButtons&) = delete;
    WordButtons& operator=(const WordButtons&) = delete;

    // Removes every button.
    void clear();
    // Adds a button for each of `words`, in order, after those already there. The labels are
    // `labels` when given with one for each word (a puzzle taken up again shows the letters it
    // hid before), else drawn afresh for `stars`.
    void build(const std::vector<std::string>& words, int stars, const Placement& at,
               const std::vector<std::string>* labels = nullptr);
    // Marks the first button of `word` that is not found yet, in list order, and fills it with
    // the colour of the word's line as it shows on the board (`line`, half transparent, over
    // the button's own face), or with colour 1 when no line is given; the label turns black or
    // white, whichever reads on it. False when there is none.
    bool mark_found(std::string_view word, const std::optional<Color>& line = std::nullopt);

    // The buttons in list order.
    const std::vector<Button>& buttons() const { return buttons_; }

  private:
    Group* layer_;
    Deps deps_;
    std::vector<Button> buttons_;
};

}  // namespace lumenta
