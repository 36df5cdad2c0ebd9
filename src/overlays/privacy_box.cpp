/*
 * Builds the privacy box from top to bottom at a fixed height: badge, header, body, then the one
 * button. Positions are derived from the box's top and bottom edges, and the body's text size is
 * the only thing that gives way when the text is long.
 */
#include "overlays/privacy_box.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "overlays/dialog_style.h"
#include "overlays/message_box_layout.h"
#include "overlays/overlay_names.h"

namespace lumenta {
namespace {

constexpr float kSmallestBody = 10;
constexpr float kBodyGap = 8;

}  // namespace

void PrivacyBox::build(Group& view, const SceneParams& params) {
    // Parameters of another type are ignored and params_ keeps what it held.
    if (const auto* given = std::any_cast<PrivacyParams>(&params)) params_ = *given;
    using L = MessageBoxLayout;
    kit_.dim(view);
    const Rect screen = kit_.column();
    const float cx = kit_.screen_centre_x();
    const float width = L::kWidthShare * screen.width;
    // With a height of 315 the top edge lies at 215 - 157.5 = 57.5 and the bottom edge at 372.5.
    const Rect bounds{cx - width / 2, L::kCentreY - kBoxHeight / 2, width, kBoxHeight};
    Rectangle* box = kit_.box(view, bounds, dialog_style::kBoxColor);
    box->id = overlay_ids::kMessageBox;
    set_box(*box);
    kit_.badge(view, {cx, bounds.y}, std::string(overlay_icons::kSecurity), L::kCircleRadius,
               L::kIconSize);

    // Computed even without a header, because the body hangs from it: 57.5 + 25 + 20 = 102.5, so
    // the body starts at 117.5.
    const float header_y = bounds.y + L::kIconSize / 2 + L::kHeaderBelowBadge;
    if (params_.header) {
        Text* header = kit_.text(view, *params_.header, dialog_style::kHeaderSize, true,
                                 TextAlign::kCenter, 0, dialog_style::kHeaderColor);
        header->anchor_y = 0.5F;
        header->x = cx;
        header->y = header_y;
    }
    const float button_y = bounds.bottom() - L::kCancelAboveBottom;
    if (params_.subHeader) {
        const float wrap = std::floor(0.9F * width);
        const float body_top = header_y + L::kBodyBelowHeader;
        // The box never grows; a body that would reach the button is set smaller, down to a
        // size that still reads well, and only then runs past.
        const float room = button_y - L::kButtonHeight / 2 - kBodyGap - body_top;
        TextMeasurer& measurer = kit_.context().text;
        float size = dialog_style::kBodySize;
        // Measures again after each half-point step, with the same wrap width as the drawn text,
        // since a smaller size also changes the line breaks. In the figures above the room is
        // 347.5 - 12.5 - 8 - 117.5 = 209.5.
        while (
            size > kSmallestBody &&
            measurer.measure(TextStyle{"", size, false, TextAlign::kLeft, wrap}, *params_.subHeader)
                    .height > room) {
            size -= 0.5F;
        }
        Text* body = kit_.text(view, *params_.subHeader, size, false, TextAlign::kLeft, wrap,
                               dialog_style::kBodyColor);
        body->anchor_x = 0;
        body->x = cx - wrap / 2;
        body->y = body_top;
    }
    PushButton* ok =
        kit_.button(view, overlay_ids::kCancelMessage, kit_.local(overlay_texts::kOkKey),
                    std::floor(0.9F * width), L::kButtonHeight, {cx, button_y});
    ok->on_press = [this](PushButton&) { close_quietly(); };
    add_button(*ok);
}

nlohmann::json PrivacyBox::params_json() const {
    return params_.to_json();
}

}  // namespace lumenta
