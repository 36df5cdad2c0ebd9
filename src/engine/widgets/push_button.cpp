/*
 * Builds a button from a face with an optional icon and label, and turns touches into a pressed
 * look and a call of `on_press`. touch() follows one finger by its id and drives set_pressed(),
 * which swaps the colours and keeps the normal ones for the release. fit_label_to_face() works
 * with those kept colours too, so it can be called in either state.
 */
#include "engine/widgets/push_button.h"

#include <algorithm>

#include "engine/display/shapes.h"

namespace lumenta {
namespace {

Color darker(const Color& c) {
    return {c.r * 0.8F, c.g * 0.8F, c.b * 0.8F, c.a};
}

}  // namespace

PushButton::PushButton(TextMeasurer& measurer, std::string button_id, std::string label, Look look,
                       Trigger trigger)
    : label_(std::move(label)), look_(std::move(look)), trigger_(trigger) {
    id = std::move(button_id);
    if (look_.shape == Shape::kCircle) {
        face_ = add(std::make_unique<Circle>(std::min(look_.width, look_.height) / 2));
    } else {
        const float radius = look_.corner_radius < 0 ? look_.height / 2 : look_.corner_radius;
        face_ = add(std::make_unique<Rectangle>(look_.width, look_.height, radius));
    }
    face_->fill = look_.face;

    float label_x = 0;
    // Frame 0 or size 0 means no icon, and `icon_` then stays null, as `label_text_` does for an
    // empty label.
    if (look_.icon_sheet && look_.icon_frame > 0 && look_.icon_size > 0) {
        icon_ = add(std::make_unique<Sprite>(look_.icon_sheet, look_.icon_frame));
        icon_->size_w = icon_->size_h = look_.icon_size;
        icon_->fill = look_.icon_color;
    }
    if (!label_.empty()) {
        TextStyle style = look_.label_style;
        style.wrap_width = 0;
        label_text_ = add(std::make_unique<Text>(measurer, label_, style));
        label_text_->fill = look_.label_color;
        if (icon_ != nullptr) {
            // Icon and label side by side, the pair centred.
            const float gap = 6;
            // With a 20 wide icon and a 54 wide label the total is 80: the icon's centre lands at
            // -30 and the label's at 13, so the pair spans -40 to 40.
            const float total = look_.icon_size + gap + label_text_->width();
            icon_->x = -total / 2 + look_.icon_size / 2;
            label_x = icon_->x + look_.icon_size / 2 + gap + label_text_->width() / 2;
        }
        label_text_->x = label_x;
    }
    on_touch = [this](Node&, const TouchEvent& e) { return touch(e); };
}

void PushButton::fit_label_to_face(const Color& backdrop) {
    // The backdrop is first laid over opaque black, so the colour judged is opaque even if both
    // given colours are see-through. While pressed, the normal face is judged and the label's ink
    // is stored for the release.
    const Color seen = over(pressed_ ? normal_face_ : face_->fill, over(backdrop, {0, 0, 0, 1}));
    const Color ink = readable_on(seen);
    if (label_text_ != nullptr) {
        if (pressed_) {
            normal_label_ = ink;
        } else {
            label_text_->fill = ink;
        }
    }
    if (icon_ != nullptr) icon_->fill = ink;
}

void PushButton::set_enabled(bool enabled) {
    enabled_ = enabled;
    alpha = enabled ? 1.0F : 0.45F;
    if (!enabled) set_pressed(false);
}

void PushButton::set_pressed(bool pressed) {
    // Without this return a repeated press would save the pressed colours as the normal ones, and
    // the release could no longer restore them.
    if (pressed == pressed_) return;
    pressed_ = pressed;
    if (pressed) {
        normal_face_ = face_->fill;
        face_->fill = look_.pressed_face.value_or(darker(normal_face_));
        if (label_text_ != nullptr) {
            normal_label_ = label_text_->fill;
            label_text_->fill = look_.pressed_label_color.value_or(normal_label_);
        }
    } else {
        face_->fill = normal_face_;
        if (label_text_ != nullptr) label_text_->fill = normal_label_;
    }
}

bool PushButton::touch(const TouchEvent& e) {
    // A disabled button still answers true to a touch that begins within its bounds, but does
    // nothing with it.
    if (!enabled_) return e.phase != TouchPhase::kBegan || content_bounds().contains({e.x, e.y});
    const bool inside = face_->content_bounds().contains({e.x, e.y});
    if (e.phase != TouchPhase::kBegan && touch_id_ != e.id) return false;
    switch (e.phase) {
        case TouchPhase::kBegan: {
            touch_id_ = e.id;
            set_pressed(true);
            if (trigger_ == Trigger::kOnPress && on_press) {
                // Copied: the action may destroy this button, and with it `on_press`.
                auto action = on_press;
                action(*this);
            }
            return true;
        }
        case TouchPhase::kMoved:
            set_pressed(inside);
            return true;
        case TouchPhase::kEnded: {
            // Worked out before set_pressed(false) clears `pressed_`. The touch and the look are
            // reset ahead of the action, because afterwards the button may no longer exist.
            const bool fire = trigger_ == Trigger::kOnRelease && inside && pressed_;
            touch_id_.reset();
            set_pressed(false);
            if (fire && on_press) {
                auto action = on_press;
                action(*this);
            }
            return true;
        }
        case TouchPhase::kCancelled:
            touch_id_.reset();
            set_pressed(false);
            return true;
    }
    return true;
}

}  // namespace lumenta
