#include "overlays/contact_form.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "helpers/app_settings.h"
#include "overlays/dialog_style.h"
#include "overlays/message_box_layout.h"
#include "overlays/overlay_names.h"
#include "overlays/support_desk.h"

namespace lumenta {
namespace {

constexpr float kTitleY = 45;      // below the box's top edge
constexpr float kIntroGap = 16;    // from the title's centre to the text below it
constexpr float kFieldGap = 10;    // between the two fields
constexpr float kButtonsGap = 14;  // from the message field to the send button's top

}  // namespace

TextField* ContactForm::add_field(Group& view, const char* id, const std::string& initial,
                                  float top, float height, TextEditModel::Lines lines,
                                  std::size_t max_chars) {
    const ScreenContext& screen = kit_.context();
    TextField::Options o;
    o.lines = lines;
    o.width = std::floor(0.9F * bounds_.width);
    o.height = height;
    o.initial_text = initial;
    o.max_chars = max_chars;
    o.style.size = dialog_style::kFieldTextSize;
    o.padding_y = lines == TextEditModel::Lines::kSingle ? 1 : 5;
    o.corner_radius = lines == TextEditModel::Lines::kSingle ? 5 : 8;
    Color accent = kit_.accent(dialog_style::kAccent);
    accent.a = 1;
    o.focus_border = accent;
    o.caret = accent;
    o.selection = Color{accent.r, accent.g, accent.b, 0.3F};
    if (dark_) {
        o.background = dialog_style::kFieldDarkColor;
        o.border = dialog_style::kFieldDarkBorder;
        o.text_color = dialog_style::kFieldDarkText;
        o.initial_text_color = dialog_style::kFieldDarkInitialText;
    }
    auto* field = view.add(std::make_unique<TextField>(
        TextField::Services{screen.text, screen.scheduler, screen.text_focus}, o));
    field->id = id;
    field->x = bounds_.x + (bounds_.width - o.width) / 2;
    field->y = top;
    field->on_focus_change = [this](bool) { editing_changed(); };
    return field;
}

void ContactForm::build(Group& view, const SceneParams& /*params*/) {
    using L = MessageBoxLayout;
    dark_ = kit_.utils().isDarkMode();
    kit_.dim(view);
    const Rect screen = kit_.screen();
    const float cx = kit_.screen_centre_x();
    const float width = kWidthShare * screen.width;
    bounds_ = {cx - width / 2, screen.y + screen.height / 2 - kBoxHeight / 2, width, kBoxHeight};
    Rectangle* box =
        kit_.box(view, bounds_, dark_ ? dialog_style::kFormDarkColor : dialog_style::kFormColor);
    box->id = overlay_ids::kMessageBox;
    set_box(*box);
    kit_.badge(view, {cx, bounds_.y}, std::string(overlay_icons::kLifebuoy), L::kCircleRadius,
               L::kIconSize);

    const float title_y = bounds_.y + kTitleY;
    Text* title =
        kit_.text(view, kit_.local(overlay_texts::kContactUsKey), dialog_style::kHeaderSize, true,
                  TextAlign::kCenter, 0,
                  dark_ ? dialog_style::kFormDarkHeaderColor : dialog_style::kHeaderColor);
    title->anchor_y = 0.5F;
    title->x = cx;
    title->y = title_y;
    const float wrap = std::floor(0.9F * width);
    Text* intro = kit_.text(view, kit_.local(overlay_texts::kMakeBetterKey),
                            dialog_style::kFieldTextSize, false, TextAlign::kCenter, wrap,
                            dark_ ? dialog_style::kFormDarkBodyColor : dialog_style::kBodyColor);
    intro->x = cx;
    intro->y = title_y + kIntroGap;

    // From the bottom up: the two buttons as in the message box, then the message field and the
    // e-mail field above it.
    const float bottom = bounds_.bottom();
    const float send_y = bottom - L::kActionAboveBottom;
    const float message_top = send_y - L::kButtonHeight / 2 - kButtonsGap - kMessageHeight;
    const float email_top = message_top - kFieldGap - kEmailHeight;
    typehere_ = kit_.local(overlay_texts::kTypeHereKey);
    email_ = add_field(view, overlay_ids::kEmailField, kit_.local(overlay_texts::kEmailKey),
                       email_top, kEmailHeight, TextEditModel::Lines::kSingle, kMaxEmailChars);
    message_ = add_field(view, overlay_ids::kMessageField, typehere_, message_top, kMessageHeight,
                         TextEditModel::Lines::kMulti, kMaxMessageChars);
    // Enter in the e-mail field moves on to the message.
    email_->on_submit = [this] {
        if (message_ != nullptr) message_->focus();
    };

    const float button_width = std::floor(0.9F * width);
    PushButton* send_button =
        kit_.button(view, overlay_ids::kSendMessage, overlay_texts::kSendLabel, button_width,
                    L::kButtonHeight, {cx, send_y});
    send_button->on_press = [this](PushButton&) { send(); };
    add_button(*send_button);
    PushButton* cancel_button =
        kit_.button(view, overlay_ids::kCancelMessage, overlay_texts::kContactCancelLabel,
                    button_width, L::kButtonHeight, {cx, bottom - L::kCancelAboveBottom});
    cancel_button->on_press = [this](PushButton&) { cancel(); };
    add_button(*cancel_button);

    keyboard_button_ = kit_.icon_button(view, overlay_icons::kType, kKeyboardButtonSize,
                                        {bounds_.right(), title_y});
    keyboard_button_->id = overlay_ids::kHideKeyboard;
    keyboard_button_->visible = false;
    keyboard_button_->on_press = [this](PushButton&) { hide_keyboard(); };
    add_button(*keyboard_button_);
}

void ContactForm::editing_changed() {
    if (keyboard_button_ == nullptr) return;
    const bool editing =
        (email_ != nullptr && email_->focused()) || (message_ != nullptr && message_->focused());
    keyboard_button_->visible = editing;
}

void ContactForm::hide_keyboard() {
    kit_.context().text_focus.blur();
    if (keyboard_button_ != nullptr) keyboard_button_->visible = false;
}

void ContactForm::remove_fields() {
    // The fields stand above everything, so they go before the fade begins.
    hide_keyboard();
    if (email_ != nullptr) email_->remove_self();
    if (message_ != nullptr) message_->remove_self();
    email_ = message_ = nullptr;
}

void ContactForm::send() {
    if (closing() || email_ == nullptr || message_ == nullptr) return;
    const std::string message = message_->text();
    const std::string email = email_->text();
    remove_fields();
    if (message != typehere_) {
        Globals& utils = kit_.utils();
        SupportDesk desk(utils.http(), utils.settings().get(SupportDesk::kHostSetting));
        sent_ = desk.sendFeedback(message, email, utils.olvarUserId());
    }
    close_quietly();
}

void ContactForm::cancel() {
    if (closing()) return;
    remove_fields();
    close_quietly();
}

void ContactForm::extra_state(nlohmann::json& state) const {
    state["emailField"] = email_ != nullptr ? nlohmann::json(email_->text()) : nlohmann::json();
    state["messageField"] =
        message_ != nullptr ? nlohmann::json(message_->text()) : nlohmann::json();
    state["editing"] = keyboard_button_ != nullptr && keyboard_button_->visible;
    state["sent"] = sent_;
}

}  // namespace lumenta
