#pragma once

#include "engine/scene/overlay_scene.h"
#include "engine/widgets/text_field.h"
#include "overlays/dialog_kit.h"

namespace lumenta {

// The contact form `contactUs` (it reads no parameters): in a grey box (a dark one in dark
// mode) 0.8 x the screen width wide and 400 high, centred on the screen, the "lifebuoy" icon,
// the title and a line of text, an e-mail field ("emailField") and a message box
// ("messageField") that start with the texts of keys "email" and "typehere", the send button
// ("sendMessage", "OK") and the cancel button ("cancelMessage", "no"). While either field is
// edited, the keyboard button ("hideKeyboard", the "type" icon on the box's right edge) is
// shown; it takes the keyboard away.
//
// Send posts the support request (SupportDesk) unless the message is still the initial text;
// send and cancel both remove the fields, then hide the form. The parent's
// `removeOverlayBackground` is called as the form starts hiding; nothing else is called.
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

  private:
    TextField* add_field(Group& view, const char* id, const std::string& initial, float top,
                         float height, TextEditModel::Lines lines, std::size_t max_chars);
    void editing_changed();
    void hide_keyboard();
    void send();
    void cancel();
    void remove_fields();

    DialogKit kit_;
    Rect bounds_;
    TextField* email_ = nullptr;
    TextField* message_ = nullptr;
    PushButton* keyboard_button_ = nullptr;
    std::string typehere_;
    bool sent_ = false;
    bool dark_ = false;
};

}  // namespace lumenta
