/*
 * Lays out and draws a message box, and turns presses, Enter, Space and the back key into its
 * closing actions. build measures the body first, has MessageBoxLayout place everything for that
 * height, and then draws each part that the parameters ask for. The parameters stay in `params_`,
 * because the button handlers, key and cancel_by_back read them again long after build.
 */
#include "overlays/message_box.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/display/shapes.h"
#include "overlays/dialog_style.h"
#include "overlays/message_box_layout.h"
#include "overlays/overlay_names.h"

namespace lumenta {
namespace {

// The header stays on one line: a long one is set smaller, down to this size, to fit.
constexpr float kSmallestHeader = 11;
// The row of figure cards under the body.
constexpr float kStatsGap = 12;
constexpr float kStatsHeight = 42;
constexpr float kStatsSpacing = 8;
constexpr float kStatLabelSize = 10;
constexpr float kStatValueSize = 18;
constexpr Color kStatCardColor{0.95F, 0.95F, 0.97F, 1};
constexpr Color kStatHighlightColor{1, 0.86F, 0.42F, 1};
// The least room between the badge and a body without a header.
constexpr float kHeaderlessBodyGap = 8;

}  // namespace

MessageBox::MessageBox(Globals& utils, const ScreenContext& screen, Variant variant)
    : OverlayScene(screen.scenes), kit_(utils, screen), variant_(variant) {}

void MessageBox::build(Group& view, const SceneParams& params) {
    if (const auto* given = std::any_cast<MessageBoxParams>(&params)) params_ = *given;
    // Cleared in the stored parameters and not just left undrawn, so the layout, key and
    // cancel_by_back see no icon buttons either.
    if (variant_ == Variant::kLevelEnd) params_.actionButtons.clear();

    kit_.dim(view);
    const Rect screen = kit_.column();
    const float cx = kit_.screen_centre_x();
    const float wrap = MessageBoxLayout::body_wrap_width(screen.width);

    TextMeasurer& measurer = kit_.context().text;
    // The same size and wrap as the drawn body, so that the height given to the layout is the one
    // the text will take.
    const TextStyle body_style{"", dialog_style::kBodySize, false, TextAlign::kCenter, wrap};
    const float body_height =
        params_.subHeader ? measurer.measure(body_style, *params_.subHeader).height : 0;
    // The row takes 12 + 42 = 54 units, passed to the layout as part of the body, so the figures
    // can make the box grow too.
    const float stats_height = params_.stats.empty() ? 0 : kStatsGap + kStatsHeight;
    // An icon the kit does not have counts as none: the badge becomes the plain circle, and the
    // layout gets the circle's half height.
    const bool icon_known = params_.icon && kit_.has_icon(*params_.icon);
    const float badge_half =
        icon_known ? MessageBoxLayout::kIconSize / 2 : MessageBoxLayout::kCircleRadius;
    const MessageBoxLayout layout = MessageBoxLayout::compute(
        {cx, screen.width, params_.boxHeight, badge_half, body_height + stats_height,
         params_.showActionButton, params_.actionButtons.size()});
    grown_ = layout.grown;

    Rectangle* box = kit_.box(view, layout.box, dialog_style::kBoxColor);
    box->id = overlay_ids::kMessageBox;
    set_box(*box);
    kit_.badge(view, layout.badge, icon_known ? params_.icon : std::nullopt,
               MessageBoxLayout::kCircleRadius, MessageBoxLayout::kIconSize);

    if (params_.header) {
        float size = dialog_style::kHeaderSize;
        // Goes down one unit at a time until the header fits the body's width. At the smallest
        // size it is drawn even if it is still wider.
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
        // Without a header the body stands in the middle of the room between the badge and
        // the buttons rather than under an empty line.
        if (!params_.header || params_.header->empty()) {
            const float room_top = layout.badge.y + badge_half;
            // With both buttons shown the action button bounds the room; without either, the box's
            // bottom edge does.
            const Point& first_button =
                params_.showActionButton ? layout.action_button : layout.cancel_button;
            const float room_bottom = params_.showCancelButton || params_.showActionButton
                                          ? first_button.y - MessageBoxLayout::kButtonHeight / 2
                                          : layout.box.y + layout.box.height;
            // With room from 200 to 300 and a body 40 high the top is (500 - 40) / 2 = 230,
            // leaving 30 on both sides. A body 90 high would start at 205, so the least gap moves
            // it to 208.
            body->y =
                std::max(room_top + kHeaderlessBodyGap, (room_top + room_bottom - body_height) / 2);
        }
    }

    if (!params_.stats.empty()) {
        const auto n = static_cast<float>(params_.stats.size());
        // The cards share the body's width equally: at 300 wide, two cards get (300 - 8) / 2 = 146
        // each, centred at cx - 77 and cx + 77. The check for an empty list above keeps `n` from
        // being zero.
        const float card_w = (wrap - kStatsSpacing * (n - 1)) / n;
        const float top = layout.body_top + body_height + kStatsGap;
        for (std::size_t i = 0; i < params_.stats.size(); ++i) {
            const float x =
                cx - wrap / 2 + card_w / 2 + static_cast<float>(i) * (card_w + kStatsSpacing);
            auto* card = view.add(std::make_unique<Rectangle>(card_w, kStatsHeight, 10));
            card->x = x;
            card->y = top + kStatsHeight / 2;
            card->fill = params_.stats[i].highlight ? kStatHighlightColor : kStatCardColor;
            Text* label = kit_.text(view, params_.stats[i].label, kStatLabelSize, false,
                                    TextAlign::kCenter, 0, dialog_style::kBodyColor);
            label->anchor_y = 0.5F;
            label->x = x;
            // Label and value are centred 12 and 28 units down the card, so a change to
            // kStatsHeight does not move them.
            label->y = top + 12;
            Text* value = kit_.text(view, params_.stats[i].value, kStatValueSize, true,
                                    TextAlign::kCenter, 0, dialog_style::kHeaderColor);
            value->anchor_y = 0.5F;
            value->x = x;
            value->y = top + 28;
        }
    }

    if (params_.showActionButton) {
        const std::string label =
            params_.showActionText.value_or(kit_.local(overlay_texts::kYesKey));
        // Without an `actionId` the button and the action it calls both carry an empty id.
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
    // The layout was given the size of this same list, so it holds a place for every index. The
    // frame's name serves as both the picture and the action's id.
    for (std::size_t i = 0; i < params_.actionButtons.size(); ++i) {
        const std::string& frame = params_.actionButtons[i];
        PushButton* icon = kit_.icon_button(view, frame, MessageBoxLayout::kIconButtonSize,
                                            layout.icon_buttons[i]);
        // Copies the name into the handler, which runs after this loop is over.
        icon->on_press = [this, frame](PushButton&) { close_with_action(frame); };
        add_button(*icon);
    }
}

bool MessageBox::key(const KeyEvent& event) {
    if (event.key != "enter" && event.key != "space") return false;
    // A held key or a box already closing must not act a second time, yet the key still counts as
    // handled.
    if (event.repeat || closing()) return true;
    if (params_.showActionButton) {
        close_with_action(params_.actionId.value_or(""));
    } else if (!params_.actionButtons.empty()) {
        close_with_action(params_.actionButtons.back());
    } else if (params_.showCancelButton) {
        close_with_cancel(params_.cancelActionId);
    }
    // Also reached when the box has no button at all: the key is taken and the box stays open.
    return true;
}

// A box with just an action button is closed without calling that action, so going back never
// confirms anything there.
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
    // Set by build from the layout: true when the content needed more than the requested height.
    state["grown"] = grown_;
}

nlohmann::json MessageBox::params_json() const {
    return params_.to_json();
}

}  // namespace lumenta
