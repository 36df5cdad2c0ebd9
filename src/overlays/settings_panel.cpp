/*
 * Works out the box that frames an overlay and draws the fixed parts around it. A caller gets a
 * rectangle from box_for and hands the same one to draw, bottom_button and row_width, since the
 * panel keeps no geometry of its own. The parts are placed from the box's centre line and edges,
 * and draw adds them from back to front: dimming, shadow, box, disc, badge.
 */
#include "overlays/settings_panel.h"

#include <algorithm>
#include <cmath>

#include "engine/display/shapes.h"
#include "overlays/dialog_style.h"
#include "overlays/overlay_names.h"

namespace lumenta {

float SettingsPanel::nominal_height() const {
    return kit_->screen().height * kSizeShare;
}

Rect SettingsPanel::box_for(float content_height) const {
    const Rect s = kit_->column();
    // The button's centre sits 25 above the bottom edge, so the content must end 10 + 25 + 12.5 =
    // 47.5 above it: content of 400 needs a box of 447.5.
    const float needed = content_height + kButtonGap + kButtonLift + kButtonHeight / 2;
    // The margin limit is applied last, so on a short screen it wins over both the nominal height
    // and the content's need.
    const float height = std::min(std::max(nominal_height(), needed), s.height - 2 * kScreenMargin);
    const float width = s.width * kSizeShare;
    return {s.x + (s.width - width) / 2, s.y + (s.height - height) / 2, width, height};
}

Node* SettingsPanel::draw(Group& parent, const Rect& box, const std::string& icon) const {
    kit_->dim(parent);
    // A soft shadow like the dialogs' one: dark layers, each larger and fainter, a little low.
    constexpr float kSpread[] = {7, 4, 2};
    constexpr float kAlpha[] = {0.06F, 0.09F, 0.14F};
    // The first layer reaches 7 beyond the box on each side and the last only 2, so the overlaps
    // add up and darken toward the box.
    for (int i = 0; i < 3; ++i) {
        const float spread = kSpread[i];
        auto* shadow = parent.add(std::make_unique<Rectangle>(
            box.width + 2 * spread, box.height + 2 * spread, kCornerRadius + spread));
        shadow->x = box.x + box.width / 2;
        shadow->y = box.y + box.height / 2 + 4;
        shadow->fill = Color{0, 0, 0, kAlpha[i]};
    }
    auto* panel = parent.add(std::make_unique<Rectangle>(box.width, box.height, kCornerRadius));
    panel->x = box.x + box.width / 2;
    panel->y = box.y + box.height / 2;
    panel->fill = dialog_style::kBoxColor;
    // A white disc under the badge, so that an accent with some transparency does not show
    // the box's edge through it.
    auto* under = parent.add(std::make_unique<Circle>(kIconSize / 2));
    under->x = box.x + box.width / 2;
    under->y = box.y;
    under->fill = dialog_style::kBoxColor;
    kit_->badge(parent, {box.x + box.width / 2, box.y}, icon, 20, kIconSize);
    return panel;
}

PushButton* SettingsPanel::bottom_button(Group& parent, const Rect& box,
                                         const std::string& label) const {
    PushButton* b =
        kit_->button(parent, overlay_ids::kCancelMessage, label, row_width(box, kButtonWidthShare),
                     kButtonHeight, {box.x + box.width / 2, box.bottom() - kButtonLift});
    if (Text* text = b->label_text()) {
        // The style is copied, changed and set back, so that only the size differs from what the
        // kit chose.
        TextStyle style = text->style();
        style.size = kButtonTextSize;
        text->set_style(style);
    }
    return b;
}

float SettingsPanel::row_width(const Rect& box, float share) {
    return std::floor(box.width * share);
}

}  // namespace lumenta
