/*
 * Holds the one focused target and forwards text and keys to it. Each focus change stores the new
 * `target_` before calling out, so callbacks that ask for it or change it again see the current
 * state.
 */
#include "engine/widgets/text_input_focus.h"

namespace lumenta {

void TextInputFocus::tell_platform() {
    if (!platform_) return;
    // Reads `target_` at the time of the call, so after nested focus changes the platform still
    // hears the final state.
    platform_(target_ != nullptr, target_ != nullptr ? target_->input_rect() : Rect{});
}

void TextInputFocus::focus(TextInputTarget& target) {
    if (target_ == &target) return;
    TextInputTarget* previous = target_;
    target_ = &target;
    if (previous != nullptr) previous->focus_changed(false);
    // The old target's callback may have moved the focus again; only tell the one that has it.
    if (target_ == &target) target.focus_changed(true);
    tell_platform();
}

void TextInputFocus::blur() {
    TextInputTarget* previous = target_;
    if (previous == nullptr) return;
    // Cleared first, so a nested `blur` from the callback finds no target and returns.
    target_ = nullptr;
    previous->focus_changed(false);
    tell_platform();
}

void TextInputFocus::release(TextInputTarget& target) {
    if (target_ != &target) return;
    target_ = nullptr;
    tell_platform();
}

bool TextInputFocus::insert_text(std::string_view utf8) {
    if (target_ == nullptr) return false;
    target_->insert_text(utf8);
    return true;
}

bool TextInputFocus::edit_key(EditKey key, bool extend_selection) {
    if (target_ == nullptr) return false;
    target_->edit_key(key, extend_selection);
    return true;
}

std::optional<std::string> TextInputFocus::copy() const {
    if (target_ == nullptr) return std::nullopt;
    return target_->selected_text();
}

std::optional<std::string> TextInputFocus::cut() {
    if (target_ == nullptr) return std::nullopt;
    // Taken before the deletion, which removes the selection it is read from.
    std::string text = target_->selected_text();
    target_->delete_selection();
    return text;
}

}  // namespace lumenta
