/*
 * Lays out the contact form, checks what was typed and sends it to the support desk. `build` makes
 * the fields and buttons; `send` checks the texts, posts them and sets `status_` to sending, and
 * the desk's answer comes back through `sent`, which either shows the failure or goes on to
 * `show_sent`. Each change of state passes through `show_status`, which swaps the one line of
 * feedback. Once `remove_fields` has run, `email_` and `message_` are null, and the other methods
 * test for that. For a relayout, `keep_for_rebuild` must run while the old fields exist and
 * `restore_after_rebuild` once new ones are built.
 */
#include "overlays/contact_form.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "helpers/app_settings.h"
#include "overlays/dialog_style.h"
#include "overlays/message_box_layout.h"
#include "overlays/overlay_names.h"
#include "overlays/support_desk.h"
#include "protocol/support_request.h"

namespace lumenta {
namespace {

constexpr float kTitleY = 45;      // below the box's top edge
constexpr float kIntroGap = 16;    // from the title's centre to the text below it
constexpr float kFieldGap = 20;    // between the two fields, room for the e-mail's line
constexpr float kButtonsGap = 14;  // from the message field to the send button's top
constexpr float kLineSize = 10;    // the lines under the fields
constexpr Color kErrorColor{0.72F, 0.11F, 0.11F, 1};
constexpr Color kErrorDarkColor{1.0F, 0.55F, 0.52F, 1};
constexpr Color kSentColor{0.05F, 0.45F, 0.20F, 1};
constexpr Color kSentDarkColor{0.55F, 0.86F, 0.62F, 1};

// Strips spaces, newlines and tabs from both ends, and returns a view into the caller's text,
// which must outlive it. `send` uses it just to find texts that are blank; what is posted is the
// text as typed.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\n' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\n' || s.back() == '\t')) {
        s.remove_suffix(1);
    }
    return s;
}

}  // namespace

TextField* ContactForm::add_field(Group& view, const char* id, const std::string& initial,
                                  float top, float height, TextEditModel::Lines lines,
                                  std::size_t max_chars) {
    const ScreenContext& screen = kit_.context();
    TextField::Options o;
    o.lines = lines;
    // A box 256 wide gives a field of floor(230.4) = 230, which leaves 13 on either side when it
    // is centred below.
    o.width = std::floor(0.9F * bounds_.width);
    o.height = height;
    o.initial_text = initial;
    o.max_chars = max_chars;
    o.style.size = dialog_style::kFieldTextSize;
    o.padding_y = lines == TextEditModel::Lines::kSingle ? 1 : 5;
    o.corner_radius = lines == TextEditModel::Lines::kSingle ? 5 : 8;
    Color accent = kit_.accent(dialog_style::kAccent);
    // The border and caret are drawn solid even if the colour set's accent is translucent; the
    // selection takes the same colour at 0.3 so that the text shows through.
    accent.a = 1;
    o.focus_border = accent;
    o.caret = accent;
    o.selection = Color{accent.r, accent.g, accent.b, 0.3F};
    // In light mode the field keeps the default colours of `TextField::Options`.
    if (dark_) {
        o.background = dialog_style::kFieldDarkColor;
        o.border = dialog_style::kFieldDarkBorder;
        o.text_color = dialog_style::kFieldDarkText;
        o.initial_text_color = dialog_style::kFieldDarkInitialText;
    }
    // The view owns the field; the pointer returned is only borrowed, and `remove_fields` must
    // clear it when the field goes.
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
    view_ = &view;
    kit_.dim(view);
    const Rect screen = kit_.column();
    const float cx = kit_.screen_centre_x();
    const float width = kWidthShare * screen.width;
    // Centred on the column's height: on a column 600 high that starts at 0, the box runs from 100
    // to 500 and the title's centre lies at 145.
    bounds_ = {cx - width / 2, screen.y + screen.height / 2 - kBoxHeight / 2, width, kBoxHeight};
    Rectangle* box = kit_.box(view, bounds_, form_color());
    box->id = overlay_ids::kMessageBox;
    set_box(*box);
    kit_.badge(view, {cx, bounds_.y}, std::string(overlay_icons::kLifebuoy), L::kCircleRadius,
               L::kIconSize);

    const float title_y = bounds_.y + kTitleY;
    Text* title =
        kit_.text(view, kit_.local(overlay_texts::kContactUsKey), dialog_style::kHeaderSize, true,
                  TextAlign::kCenter, 0,
                  dark_ ? dialog_style::kFormDarkHeaderColor : dialog_style::kHeaderColor);
    // The kit anchors texts at their top; this centres the title on `title_y`. The text below
    // keeps the top anchor, so it grows downwards as it wraps.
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
    // The positions are stacked upwards from the send button's centre. The message field starts
    // half a button + 14 + 160 above it, and the e-mail field another 20 + 20 higher, so a change
    // of one height or gap moves all that stands above it.
    const float message_top = send_y - L::kButtonHeight / 2 - kButtonsGap - kMessageHeight;
    const float email_top = message_top - kFieldGap - kEmailHeight;
    // The initial texts are kept because `send` compares the fields with them to tell whether
    // anything was typed.
    typehere_ = kit_.local(overlay_texts::kTypeHereKey);
    email_initial_ = kit_.local(overlay_texts::kEmailKey);
    email_ = add_field(view, overlay_ids::kEmailField, email_initial_, email_top, kEmailHeight,
                       TextEditModel::Lines::kSingle, kMaxEmailChars);
    message_ = add_field(view, overlay_ids::kMessageField, typehere_, message_top, kMessageHeight,
                         TextEditModel::Lines::kMulti, kMaxMessageChars);
    // Enter in the e-mail field moves on to the message.
    email_->on_submit = [this] {
        if (message_ != nullptr) message_->focus();
    };

    const float button_width = std::floor(0.9F * width);
    send_button_ = kit_.button(view, overlay_ids::kSendMessage, kit_.local(overlay_texts::kOkKey),
                               button_width, L::kButtonHeight, {cx, send_y}, form_color());
    send_button_->on_press = [this](PushButton&) { send(); };
    add_button(*send_button_);
    add_cancel_button(kit_.local(overlay_texts::kNoKey));

    keyboard_button_ = kit_.icon_button(view, overlay_icons::kType, kKeyboardButtonSize,
                                        {bounds_.right(), title_y}, form_color());
    // The kit gave the button its icon's name as id; this replaces it. It stays hidden until
    // `editing_changed` finds a field with the focus.
    keyboard_button_->id = overlay_ids::kHideKeyboard;
    keyboard_button_->visible = false;
    keyboard_button_->on_press = [this](PushButton&) { hide_keyboard(); };
    add_button(*keyboard_button_);
}

// Asks both fields instead of trusting the event's flag, since focus that leaves one may be going
// to the other. `build` makes the fields before this button, hence the null test.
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

void ContactForm::add_cancel_button(const std::string& label) {
    using L = MessageBoxLayout;
    // A new label means a new button. The old one, if there is one, is hidden but stays in the
    // view; on the first build the handle is empty.
    if (Node* old = cancel_button_.get()) old->visible = false;
    PushButton* button =
        kit_.button(*view_, overlay_ids::kCancelMessage, label, std::floor(0.9F * bounds_.width),
                    L::kButtonHeight,
                    {bounds_.x + bounds_.width / 2, bounds_.bottom() - L::kCancelAboveBottom});
    button->on_press = [this](PushButton&) { cancel(); };
    add_button(*button);
    cancel_button_ = button->handle();
}

void ContactForm::send() {
    // A second press while an answer is awaited would post the message twice, so it is ignored, as
    // is any press once the fields are gone or the form is closing.
    if (closing() || status_ == Status::kSending || email_ == nullptr || message_ == nullptr) {
        return;
    }
    const std::string message = message_->text();
    const std::string email = email_->text();
    // The message is checked before the e-mail, so when both are wrong only the message's line is
    // shown. The initial text counts as empty even if the user typed it out.
    if (message == typehere_ || trim(message).empty()) {
        show_status(Status::kEmptyMessage);
        return;
    }
    // An e-mail left as it was, or emptied, sends the message anonymously.
    const bool anonymous = email == email_initial_ || trim(email).empty();
    if (!anonymous && !support_request::is_valid_email(email)) {
        show_status(Status::kInvalidEmail);
        return;
    }
    Globals& utils = kit_.utils();
    // The desk lives only until this method returns, so the callback captures the form and the
    // view's handle, not the desk.
    SupportDesk desk(utils.http(), utils.settings().get(SupportDesk::kHostSetting));
    // The answer may come after the form has gone; its view tells.
    const NodeHandle alive = view_->handle();
    const bool posted = desk.sendFeedback(message, anonymous ? std::string() : email,
                                          utils.olvarUserId(), [this, alive](bool taken) {
                                              if (alive.get() != nullptr) sent(taken);
                                          });
    // False means that the desk took nothing on. The failed status lets the user press send again
    // at once.
    if (!posted) {
        show_status(Status::kFailed);
        return;
    }
    hide_keyboard();
    // Set after the post, so an answer that arrived during the post itself would be overwritten
    // here. `FetchHttpClient` holds its answers until `deliver`, which keeps this order sound.
    // Showing the status also takes away the line of an earlier try.
    show_status(Status::kSending);
}

void ContactForm::sent(bool taken) {
    // The view can still be there while the form closes, so the handle tested in the callback is
    // not enough.
    if (closing()) return;
    if (!taken) {
        show_status(Status::kFailed);
        return;
    }
    show_sent();
}

// Serves both the desk's answer and a rebuild after it. In the second case `build` has just made
// new fields and a send button, and they are taken away again here.
void ContactForm::show_sent() {
    remove_fields();
    if (send_button_ != nullptr) send_button_->visible = false;
    add_cancel_button(kit_.local(overlay_texts::kOkKey));
    show_status(Status::kSent);
}

void ContactForm::keep_for_rebuild() {
    // Cleared first, so that a field already removed leaves no older draft behind. Each model is
    // copied whole, because the fields themselves do not survive the rebuild.
    draft_ = {};
    if (email_ != nullptr) {
        draft_.email = email_->model();
        draft_.email_focused = email_->focused();
    }
    if (message_ != nullptr) {
        draft_.message = message_->model();
        draft_.message_focused = message_->focused();
    }
}

void ContactForm::restore_after_rebuild() {
    if (status_ == Status::kSent) {
        show_sent();
        return;
    }
    if (email_ != nullptr && draft_.email) email_->restore(*draft_.email);
    if (message_ != nullptr && draft_.message) message_->restore(*draft_.message);
    // The focus comes back after both texts are in place. At most one field had it.
    if (email_ != nullptr && draft_.email_focused) email_->focus();
    if (message_ != nullptr && draft_.message_focused) message_->focus();
    // The feedback line belonged to the old layout, so it is drawn again from the status, under
    // the new field.
    show_status(status_);
}

void ContactForm::show_status(Status status) {
    status_ = status;
    // At most one of the two lines exists. The handles give null for a line that has already gone
    // with its view, so this also works after a rebuild.
    if (Node* old = status_line_.get()) old->remove_self();
    if (Node* old = email_line_.get()) old->remove_self();
    status_line_ = {};
    email_line_ = {};
    const char* key = nullptr;
    switch (status) {
        case Status::kEditing:
        case Status::kSending:
            // Editing and sending have no line of their own; the old one has been removed by now.
            return;
        case Status::kSent:
            key = overlay_texts::kMessageSentKey;
            break;
        case Status::kFailed:
            key = overlay_texts::kMessageFailedKey;
            break;
        case Status::kEmptyMessage:
            key = overlay_texts::kEmptyMessageKey;
            break;
        case Status::kInvalidEmail:
            key = overlay_texts::kInvalidEmailKey;
            break;
    }
    const Color error = dark_ ? kErrorDarkColor : kErrorColor;
    const float cx = bounds_.x + bounds_.width / 2;
    const float wrap = std::floor(0.9F * bounds_.width);
    // Handled apart because the fields are gone by now, and the lines below take their position
    // from a field.
    if (status == Status::kSent) {
        // In the middle of the box, where the fields were.
        Text* line = kit_.text(*view_, kit_.local(key), dialog_style::kHeaderSize, true,
                               TextAlign::kCenter, wrap, dark_ ? kSentDarkColor : kSentColor);
        line->anchor_y = 0.5F;
        line->x = cx;
        line->y = bounds_.y + bounds_.height / 2;
        line->id = overlay_ids::kContactStatus;
        status_line_ = line->handle();
        return;
    }
    Text* line =
        kit_.text(*view_, kit_.local(key), kLineSize, false, TextAlign::kCenter, wrap, error);
    line->anchor_y = 0.5F;
    line->x = cx;
    if (status == Status::kInvalidEmail && email_ != nullptr) {
        // Centred in the gap under its field: 10 below the e-mail field's bottom, or 14 / 2 = 7
        // below the message field's in the other branch.
        line->y = email_->content_bounds().bottom() + kFieldGap / 2;
        line->id = overlay_ids::kEmailError;
        email_line_ = line->handle();
    } else if (message_ != nullptr) {
        line->y = message_->content_bounds().bottom() + kButtonsGap / 2;
        line->id = overlay_ids::kContactStatus;
        status_line_ = line->handle();
    }
}

// Also reached from the back key. A press during the closing is ignored. Cancelling does not
// itself call back a message on its way; `sent` ignores an answer that comes during the closing.
void ContactForm::cancel() {
    if (closing()) return;
    remove_fields();
    close_quietly();
}

void ContactForm::extra_state(nlohmann::json& state) const {
    // A removed field is reported as null, which tells it from an empty one.
    state["emailField"] = email_ != nullptr ? nlohmann::json(email_->text()) : nlohmann::json();
    state["messageField"] =
        message_ != nullptr ? nlohmann::json(message_->text()) : nlohmann::json();
    state["editing"] = keyboard_button_ != nullptr && keyboard_button_->visible;
    // Indexed by the value of `Status`, so the names must keep the enum's order: `kEmptyMessage`
    // is 4 and gives "emptyMessage". A new status needs its name here in the same place.
    static constexpr const char* kStatusNames[] = {"editing", "sending",      "sent",
                                                   "failed",  "emptyMessage", "invalidEmail"};
    state["status"] = kStatusNames[static_cast<int>(status_)];
    // The casts hold because `show_status` puts nothing but `Text` nodes into these two handles.
    const auto* line = static_cast<const Text*>(status_line_.get());
    if (line == nullptr) line = static_cast<const Text*>(email_line_.get());
    state["statusText"] = line != nullptr ? nlohmann::json(line->text()) : nlohmann::json();
}

}  // namespace lumenta
