/*
 * Draws one row per keyed choice straight into the given layer and returns a record of each. A
 * row's background, label and switch carry the same kind of handler, which passes the row's key to
 * the callback; the swatches have none. Positions are absolute within the layer, and a running
 * `top` moves down by a step that depends on whether the choice has colours. The switch state is
 * fixed when drawn, so the caller has to draw again after a choice.
 */
#include "overlays/themes/choice_list.h"

#include <cmath>

#include "engine/display/shapes.h"
#include "overlays/overlay_names.h"
#include "overlays/settings_panel.h"

namespace lumenta {
namespace {

constexpr Color kChoiceRowColor{1, 1, 1, 1};
constexpr Color kChoiceLabelColor{0, 0, 0, 1};
constexpr float kSwatchRadius = 4;

// A handler that runs `choose(key)` as a touch begins and takes the touch.
TouchHandler chooser(const std::function<void(const std::string&)>& choose,
                     const std::string& key) {
    // Copies are captured, since the handler outlives the call that made it. Later phases of the
    // touch are taken too but do nothing, so one touch chooses once.
    return [choose, key](Node&, const TouchEvent& e) {
        if (e.phase == TouchPhase::kBegan) choose(key);
        return true;
    };
}

}  // namespace

std::vector<ChooserRow> ChoiceList::draw(Group& layer, DialogKit& kit, const Rect& box,
                                         const std::vector<ThemeChoice>& choices,
                                         const std::string& chosen,
                                         const std::function<void(const std::string&)>& choose) {
    const float b = box.height;
    const float row_height = b / 7;
    const float side = b / 14;
    const float width = SettingsPanel::row_width(box);
    const float left = box.x + (box.width - width) / 2;
    auto sheet = kit.context().assets.sheet(overlay_icons::kTileSheet);

    std::vector<ChooserRow> drawn;
    float top = box.y + kFirstRowTop;
    for (const ThemeChoice& choice : choices) {
        const bool colored = choice.colors.has_value();
        // The whole row takes the touch: with swatches the row below the label's line, without
        // them the band of the label's line, as far as the next row.
        const float band = colored ? row_height : b / 8;
        auto* row = layer.add(std::make_unique<Rectangle>(width, band));
        row->anchor_x = row->anchor_y = 0;
        row->x = left;
        // The label is centred on `top`, so a row without swatches is centred there as well. In a
        // box 560 high such a band is 70 high and covers top - 35 to top + 35, exactly where the
        // next one begins.
        row->y = colored ? top : top - band / 2;
        row->fill = kChoiceRowColor;
        row->id = choice.key;
        row->on_touch = chooser(choose, choice.key);

        const std::string label_text = kit.utils().returnLocalString(choice.key);
        Text* label =
            kit.text(layer, label_text, kLabelSize, true, TextAlign::kLeft, 0, kChoiceLabelColor);
        label->anchor_x = 0;
        label->anchor_y = 0.5F;
        label->x = left;
        label->y = top;
        label->on_touch = chooser(choose, choice.key);

        const bool on = choice.key == chosen;
        // The switch lines up with the swatches where there are some, otherwise with the label.
        const float switch_y = colored ? top + row_height / 2 : top;
        if (const auto frame =
                sheet ? sheet->getFrameIndex(on ? "switchOn" : "switchOff") : std::nullopt) {
            auto* sprite = layer.add(std::make_unique<Sprite>(sheet, *frame));
            sprite->size_w = sprite->size_h = side;
            sprite->x = left + kSwitchCentre;
            sprite->y = switch_y;
            // The suffix keeps this id apart from the row's, which is the bare key.
            sprite->id = choice.key + "Switch";
            sprite->on_touch = chooser(choose, choice.key);
        }

        if (colored) {
            for (std::size_t i = 0; i < choice.colors->size(); ++i) {
                auto* swatch = layer.add(std::make_unique<Rectangle>(side, side, kSwatchRadius));
                swatch->anchor_x = 0;
                // The swatch is anchored by its left edge, so the third one starts at left + 10 +
                // 30 * 2 = left + 70.
                swatch->x = left + kSwatchLeft + kSwatchStep * static_cast<float>(i);
                swatch->y = top + row_height / 2;
                swatch->fill = (*choice.colors)[i];
            }
        }
        // Subtracting the box's y makes the first row report 60 wherever the box lies on the
        // screen.
        drawn.push_back({choice.key, label_text, top - box.y, on,
                         colored ? static_cast<int>(choice.colors->size()) : 0, true});
        // With swatches the step is larger than the row: 93.3 against 80 in a box 560 high. The
        // 13.3 between them takes the upper half of the next label, which is centred on its row's
        // top edge.
        top += colored ? b / 6 : b / 8;
    }
    return drawn;
}

}  // namespace lumenta
