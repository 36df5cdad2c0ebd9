/*
 * Lays the word list out as a grid of labelled boxes and later marks the found ones. `build` adds
 * the nodes to one layer and records each button in `buttons_`, in list order; `mark_found`
 * searches those records by the unmasked word, since a label may hide letters. The records hold
 * plain pointers to the labels, so `clear` must empty the layer and the records together.
 */
#include "game/word_buttons.h"

#include <algorithm>

#include "engine/display/shapes.h"
#include "game/word_label.h"

namespace lumenta {
namespace {

constexpr int kFoundColor = 1;
constexpr int kOutlineColor = 2;

}  // namespace

WordButtons::WordButtons(Group& parent, Deps deps)
    : layer_(parent.add(std::make_unique<Group>())), deps_(std::move(deps)) {}

void WordButtons::clear() {
    layer_->clear();
    buttons_.clear();
}

void WordButtons::build(const std::vector<std::string>& words, int stars, const Placement& at,
                        const std::vector<std::string>* labels) {
    // Labels that do not match the words in number are ignored as a whole, and all are drawn
    // afresh.
    const bool given = labels != nullptr && labels->size() == words.size();
    std::size_t n = 0;
    const float w = at.screen_width;
    TextStyle label_style;
    label_style.size = at.label_size;
    const std::size_t columns = static_cast<std::size_t>(std::max(1, at.columns));
    const auto share = static_cast<float>(columns);
    label_style.bold = true;
    for (const std::string& word : words) {
        // Counting from the buttons already there lets a second call go on where the first
        // stopped. With 3 columns the fifth button (i = 4) lands in column 1, row 2.
        const std::size_t i = buttons_.size();
        const auto column = static_cast<float>(i % columns);
        const std::size_t row_index = i / columns + 1;
        const auto row = static_cast<float>(row_index);
        // The centre of the column's share: 3 columns over a width of 320 give about 53.3, 160 and
        // 266.7, plus the left edge.
        const float cx = at.left + w * (1 + 2 * column) / (2 * share);
        const float cy = at.base_line + at.row_spacing * row;

        auto* box = layer_->add(std::make_unique<Rectangle>(w / share - 5, at.button_height, 10));
        box->id = word;
        box->x = cx;
        box->y = cy;
        box->fill = at.dark ? Color::grey(0.4F) : Color{1, 1, 1, 0.92F};
        box->stroke_width = 1.5F;
        deps_.colors.stroke(box, kOutlineColor);
        if (deps_.on_touch) {
            // The callback and the word are captured as copies, since a touch can come long after
            // `words` is gone.
            box->on_touch = [on_touch = deps_.on_touch, word](Node&, const TouchEvent& e) {
                if (e.phase == TouchPhase::kBegan) on_touch(word);
                return true;
            };
        }

        auto* label = layer_->add(std::make_unique<Text>(
            deps_.text, given ? (*labels)[n++] : masked_label(word, stars, deps_.random),
            label_style));
        label->x = cx;
        label->y = cy;
        label->fill = at.dark ? Color{1, 1, 1, 1} : Color{0, 0, 0, 1};
        buttons_.push_back(Button{word, box->handle(), label, false, {}});
    }
}

bool WordButtons::mark_found(std::string_view word, const std::optional<Color>& line) {
    for (Button& button : buttons_) {
        // Skipping found buttons lets a word listed twice be marked twice, one button for each
        // call.
        if (button.found || button.id != word) continue;
        Node* box = button.box.get();
        if (box != nullptr && line) {
            // The face counts as opaque for the mix, although the light look fills it with an
            // alpha of 0.92.
            box->fill = over(*line, Color{box->fill.r, box->fill.g, box->fill.b, 1});
        } else {
            deps_.colors.fill(box, kFoundColor);
        }
        button.found = true;
        // The label reads on its new face; the strike below takes the label's colour.
        if (box != nullptr && button.label != nullptr) {
            button.label->fill = readable_on(box->fill);
        }
        // Struck through as well as coloured, so the mark does not rest on colour alone.
        if (button.label != nullptr) {
            // The strike reaches 2 beyond the text at each end: for a label 40 wide it runs from x
            // - 22 to x + 22.
            const float half = button.label->width() / 2 + 2;
            const float x = button.label->x;
            const float y = button.label->y;
            auto* strike =
                layer_->add(std::make_unique<Line>(Point{x - half, y}, Point{x + half, y}));
            strike->stroke = button.label->fill;
            strike->stroke_width = 2;
            button.strike = strike->handle();
        }
        return true;
    }
    return false;
}

}  // namespace lumenta
