#pragma once

#include "engine/scene/overlay_scene.h"
#include "engine/widgets/text_field.h"
#include "overlays/dialog_kit.h"
#include "overlays/dialog_style.h"

namespace lumenta {

// The contact form `contactUs` (it reads no parameters): in a grey box (a dark one in dark
// mode) 0.8 x the screen width wide and 400 high, centred on the screen, the "lifebuoy" icon,
// the title and a line of text, an e-mail field ("emailField") and a message box
// ("messageField") that start with the texts of keys "email" and "typehere", the send button
// ("sendMessage", "OK") and the cancel button ("cancelMessage", "no"). While either field is
// edited, the keyboard button ("hideKeyboard", the "type" icon on the box's right edge) is
// shown; it takes the keyboard away.
//
// Send checks the form first: a message that is empty or still the initial text, or an
// e-mail that is neither left as it was (or emptied) nor a valid address, gets a line under
// its field and nothing is sent. Otherwise it posts the support request (SupportDesk) and
// waits for the desk: once the desk took it, the fields go and the form says so, with one
// button left that closes it; when it failed (or no desk is configured) the form says so
// and keeps the texts for another try. Cancel removes the fields and hides the form. The
// parent's `removeOverlayBackground` is called as the form starts hiding; nothing else is
// called.
class ContactForm final : public OverlayScene {
  public:
    static constexpr float kWidthShare = 0.8F;
    static constexpr float kBoxHeight = 400;
    static constexpr float kEmailHeight = 20;
    static constexpr float kMessageHeight = 160;
    static constexpr float kKeyboardButtonSize = 38;
    // Limits that keep pasted text within what a support request needs.
    static constexpr std::size_t kMaxEmailChars = 254;
    static constexpr std::size_t kMaxMessageChars = 5000;

    ContactForm(Globals& utils, const ScreenContext& screen)
        : OverlayScene(screen.scenes, BackgroundRemoval::kAsHidingStarts), kit_(utils, screen) {}

  protected:
    void build(Group& view, const SceneParams& params) override;
    void extra_state(nlohmann::json& state) const override;
    void cancel_by_back() override { cancel(); }
    // The typed texts, their carets and which field has the keyboard outlive a relayout.
    void keep_for_rebuild() override;
    void restore_after_rebuild() override;

  private:
    // Where the form stands: being filled in, waiting for the desk, sent, or refused.
    enum class Status { kEditing, kSending, kSent, kFailed, kEmptyMessage, kInvalidEmail };

    TextField* add_field(Group& view, const char* id, const std::string& initial, float top,
                         float height, TextEditModel::Lines lines, std::size_t max_chars);
    void editing_changed();
    void hide_keyboard();
    void send();
    void cancel();
    void remove_fields();
    Color form_color() const {
        return dark_ ? dialog_style::kFormDarkColor : dialog_style::kFormColor;
    }
    // The desk's answer.
    void sent(bool taken);
    // Shows the line of `status` (none for editing and sending).
    void show_status(Status status);
    // The cancel button, labelled `label`, in its place.
    void add_cancel_button(const std::string& label);

    // What the fields held when the form was last laid out anew.
    struct Draft {
        std::optional<TextEditModel> email;
        std::optional<TextEditModel> message;
        bool email_focused = false;
        bool message_focused = false;
    };
    // Puts the form into its "sent" look: no fields, one button that closes it.
    void show_sent();

    DialogKit kit_;
    Draft draft_;
    Group* view_ = nullptr;
    Rect bounds_;
    TextField* email_ = nullptr;
    TextField* message_ = nullptr;
    PushButton* keyboard_button_ = nullptr;
    PushButton* send_button_ = nullptr;
    NodeHandle cancel_button_;
    NodeHandle status_line_;
    NodeHandle email_line_;
    std::string typehere_;
    std::string email_initial_;
    Status status_ = Status::kEditing;
    bool dark_ = false;
};

}  // namespace lumenta
