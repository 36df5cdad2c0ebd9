#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/widgets/text_input_target.h"

namespace lumenta {

// Which text field has the keyboard, if any. At most one target is focused; typed text, paste
// and editing keys go to it. The backend installs a platform listener to start and stop the
// platform's text input (and with it the on-screen keyboard where the device has one).
// Targets are not owned: a target that goes away must call `release` first.
class TextInputFocus final {
  public:
    // Called with true and the target's rectangle (content units) when editing starts or the
    // focus moves to another target, and with false when no target has the focus any more.
    using PlatformListener = std::function<void(bool editing, Rect input_rect)>;

    void set_platform_listener(PlatformListener listener) { platform_ = std::move(listener); }

    // Gives the focus to `target`; the previous target, if another, is told it lost it.
    void focus(TextInputTarget& target);
    // Takes the focus away from whichever target has it (the keyboard goes away).
    void blur();
    // Forgets `target` without calling it, if it has the focus (it is being destroyed).
    void release(TextInputTarget& target);

    TextInputTarget* target() const { return target_; }
    bool active() const { return target_ != nullptr; }

    // Routing to the focused target; each returns false (and does nothing) without one.
    bool insert_text(std::string_view utf8);
    bool edit_key(EditKey key, bool extend_selection);
    // The selected text of the focused target, for the clipboard; `cut` also removes it.
    std::optional<std::string> copy() const;
    std::optional<std::string> cut();

  private:
    void tell_platform();

    TextInputTarget* target_ = nullptr;
    PlatformListener platform_;
};

}  // namespace lumenta
