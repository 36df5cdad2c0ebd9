#include "overlays/message_box.h"

#include <nlohmann/json.hpp>

#include "overlays/dialog_style.h"
#include "overlays/message_box_layout.h"
#include "overlays/overlay_names.h"

namespace lumenta {
namespace {

// The header stays on one line: a long one is set smaller, down to this size, to fit.
constexpr float kSmallestHeader = 11;

}  // namespace

MessageBox::MessageBox(Globals& utils, const ScreenContext& screen, Variant variant)
    : OverlayScene(screen.scenes), kit_(utils, screen), variant_(variant) {}

void MessageBox::build(Group& view, const SceneParams& params) {
    if (const auto* given = std::any_cast<MessageBoxParams>(&params)) params_ = *given;
    if (variant_ == Variant::kLevelEnd) params_.actionButtons.clear();

    kit_.dim(view);
    const Rect screen = kit_.column();
    const float cx = kit_.screen_centre_x();
    const float wrap = MessageBoxLayout::body_wrap_width(screen.width);

    TextMeasurer& measurer = kit_.context().text;
    const TextStyle body_style{"", dialog_style::kBodySize, false, TextAlign::kCenter, wrap};
    const float body_height =
        params_.subHeader ? measurer.measure(body_style, *params_.subHeader).height : 0;
    const bool icon_known = params_.icon && kit_.has_icon(*params_.icon);
    const float badge_half =
        icon_known ? MessageBoxLayout::kIconSize / 2 : MessageBoxLayout::kCircleRadius;
    const MessageBoxLayout layout =
        MessageBoxLayout::compute({cx, screen.width, params_.boxHeight, badge_half, body_height,
                                   params_.showActionButton, params_.actionButtons.size()});
    grown_ = layout.grown;

    Rectangle* box = kit_.box(view, layout.box, dialog_style::kBoxColor);
    box->id = overlay_ids::kMessageBox;
    set_box(*box);
    kit_.badge(view, layout.badge, icon_known ? params_.icon : std::nullopt,
               MessageBoxLayout::kCircleRadius, MessageBoxLayout::kIconSize);

    if (params_.header) {
        float size = dialog_style::kHeaderSize;
        while (size > kSmallestHeader &&
               measurer.measure(TextStyle{"", size, true, TextAlign::kCenter, 0}, *params_.header)
                       .width > wrap) {
            size -= 1;
        }
        Text* header = kit_.text(view, *params_.header, size, true, TextAlign::kCenter, 0,
                                 dialog_style::kHeaderColor);
        header->anchor_y = 0.5F;
        header->x = cx;
        header->y = layout.header_centre_y;
    }
    if (params_.subHeader) {
        Text* body = kit_.text(view, *params_.subHeader, dialog_style::kBodySize, false,
                               TextAlign::kCenter, wrap, dialog_style::kBodyColor);
        body->x = cx;
        body->y = layout.body_top;
    }

    if (params_.showActionButton) {
        const std::string label =
            params_.showActionText.value_or(kit_.local(overlay_texts::kYesKey));
        PushButton* action =
            kit_.button(view, params_.actionId.value_or(""), label, layout.button_width,
                        MessageBoxLayout::kButtonHeight, layout.action_button);
        action->on_press = [this](PushButton&) {
            close_with_action(params_.actionId.value_or(""));
        };
        add_button(*action);
    }
    if (params_.showCancelButton) {
        PushButton* cancel =
            kit_.button(view, overlay_ids::kCancelMessage,
                        params_.cancelText.value_or(kit_.local(overlay_texts::kNoKey)),
                        layout.button_width, MessageBoxLayout::kButtonHeight, layout.cancel_button);
        cancel->on_press = [this](PushButton&) { close_with_cancel(params_.cancelActionId); };
        add_button(*cancel);
    }
    for (std::size_t i = 0; i < params_.actionButtons.size(); ++i) {
        const std::string& frame = params_.actionButtons[i];
        PushButton* icon = kit_.icon_button(view, frame, MessageBoxLayout::kIconButtonSize,
                                            layout.icon_buttons[i]);
        icon->on_press = [this, frame](PushButton&) { close_with_action(frame); };
        add_button(*icon);
    }
}

void MessageBox::cancel_by_back() {
    if (params_.showCancelButton) {
        close_with_cancel(params_.cancelActionId);
        return;
    }
    for (const std::string& frame : params_.actionButtons) {
        if (frame == overlay_icons::kHome) {
            close_with_action(frame);
            return;
        }
    }
    close_quietly();
}

void MessageBox::extra_state(nlohmann::json& state) const {
    state["grown"] = grown_;
}

nlohmann::json MessageBox::params_json() const {
    return params_.to_json();
}

}  // namespace lumenta
