#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace lumenta {

// The text of an editable field with its caret and selection, without any drawing. Positions
// are byte offsets into `text()` and always lie on character boundaries. The text is always
// valid UTF-8: whatever comes in (typed, pasted, set) is cleaned first: bytes that are not
// UTF-8 become U+FFFD, control characters are dropped, tabs become spaces, and line breaks
// ("\r\n", "\r", "\n") become "\n" in a multi-line field and a space in a single-line one.
class TextEditModel final {
  public:
    enum class Lines { kSingle, kMulti };

    // `max_chars` limits the text's length in characters (0: no limit).
    explicit TextEditModel(Lines lines = Lines::kSingle, std::size_t max_chars = 0)
        : lines_(lines), max_chars_(max_chars) {}

    const std::string& text() const { return text_; }
    Lines lines() const { return lines_; }
    // Replaces the whole text (cleaned and cut to the limit); the caret goes to its end.
    void set_text(std::string_view utf8);

    std::size_t caret() const { return caret_; }
    // The other end of the selection; equal to the caret when nothing is selected.
    std::size_t anchor() const { return anchor_; }
    bool has_selection() const { return caret_ != anchor_; }
    // The selection as [begin, end).
    std::pair<std::size_t, std::size_t> selection() const;
    std::string selected_text() const;

    // Moves the caret to `pos` (clamped, and moved back onto a character boundary); with
    // `extend` the anchor stays, so the text between becomes selected.
    void set_caret(std::size_t pos, bool extend = false);
    void select_all();

    // Replaces the selection by `utf8` (cleaned; cut so that the limit holds) and puts the
    // caret after it. Returns false when nothing changed.
    bool insert(std::string_view utf8);
    // Removes the selection, or else the character before (backspace) or after (delete) the
    // caret. Return false when nothing changed.
    bool backspace();
    bool delete_forward();
    bool delete_selection();
    // One character left or right. Without `extend` a selection collapses to its edge first.
    void move_left(bool extend);
    void move_right(bool extend);

    // The start of the character before / after `pos` (`pos` itself at either end).
    std::size_t previous_boundary(std::size_t pos) const;
    std::size_t next_boundary(std::size_t pos) const;

    // `utf8` cleaned as this model cleans what comes in.
    std::string clean(std::string_view utf8) const;

  private:
    Lines lines_;
    std::size_t max_chars_;
    std::string text_;
    std::size_t caret_ = 0;
    std::size_t anchor_ = 0;
};

}  // namespace lumenta
