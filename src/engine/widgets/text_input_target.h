#pragma once

#include <string>
#include <string_view>

#include "engine/display/geometry.h"

namespace lumenta {

// The editing keys a focused text field understands. The backend maps its keyboard onto these
// (Backspace, Delete, the arrows, Home, End, Enter, select-all).
enum class EditKey {
    kBackspace,
    kDelete,
    kLeft,
    kRight,
    kUp,
    kDown,
    kHome,
    kEnd,
    kEnter,
    kSelectAll
};

// Something that takes typed text while it has the keyboard focus: an editable text field.
// Every member runs on the event thread.
class TextInputTarget {
  public:
    virtual ~TextInputTarget() = default;

    // Typed or pasted text, possibly several characters, possibly not valid UTF-8.
    virtual void insert_text(std::string_view utf8) = 0;
    // An editing key; `extend_selection` is set while Shift is held.
    virtual void edit_key(EditKey key, bool extend_selection) = 0;
    // The selected text ("" when nothing is selected), and its removal (for cut).
    virtual std::string selected_text() const = 0;
    virtual void delete_selection() = 0;
    // Whether a point in content units lies on the target; a touch elsewhere ends editing.
    virtual bool contains(Point content_point) const = 0;
    // Where the target lies in content units (for the platform's input-method window).
    virtual Rect input_rect() const = 0;
    // Told when the target gains or loses the focus.
    virtual void focus_changed(bool focused) = 0;
};

}  // namespace lumenta
