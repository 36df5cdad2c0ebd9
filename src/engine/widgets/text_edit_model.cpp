/*
 * Holds an editable UTF-8 text with a caret and an anchor, both byte offsets, and the selection is
 * the span between them. New text passes through clean() and the character limit before insert()
 * puts it in place of the selection; set_text() takes the same path. Deleting removes the
 * selection if there is one, else a character beside the caret. Edits leave caret and anchor
 * together.
 */
#include "engine/widgets/text_edit_model.h"

#include <algorithm>

#include "base/utf8.h"

namespace lumenta {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// UTF-8 continuation bytes have the top bits 10, so stepping back over them finds the start of a
// character.
bool is_continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

// "a\r\nb\tc" becomes "a\nb c" in a multi-line field and "a b c" otherwise. Other control
// characters are dropped, and an invalid piece becomes the replacement text.
std::string TextEditModel::clean(std::string_view utf8) const {
    std::string out;
    out.reserve(utf8.size());
    const auto pieces = utf8::chars(utf8);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const std::string_view ch = pieces[i];
        if (!utf8::is_valid(ch)) {
            out += kReplacement;
            continue;
        }
        const auto c = static_cast<unsigned char>(ch.front());
        if (ch.size() == 1 && (c == '\r' || c == '\n')) {
            // "\r\n" is one break.
            if (c == '\r' && i + 1 < pieces.size() && pieces[i + 1] == "\n") ++i;
            out += lines_ == Lines::kMulti ? '\n' : ' ';
        } else if (ch.size() == 1 && c == '\t') {
            out += ' ';
        } else if (ch.size() == 1 && (c < 0x20 || c == 0x7F)) {
            continue;
        } else {
            out += ch;
        }
    }
    return out;
}

void TextEditModel::set_text(std::string_view utf8) {
    text_.clear();
    caret_ = anchor_ = 0;
    insert(utf8);
}

std::pair<std::size_t, std::size_t> TextEditModel::selection() const {
    return {std::min(caret_, anchor_), std::max(caret_, anchor_)};
}

std::string TextEditModel::selected_text() const {
    const auto [b, e] = selection();
    return text_.substr(b, e - b);
}

// In "aé", bytes 61 C3 A9, position 3 steps over A9 and C3 and gives 1.
std::size_t TextEditModel::previous_boundary(std::size_t pos) const {
    pos = std::min(pos, text_.size());
    if (pos == 0) return 0;
    --pos;
    while (pos > 0 && is_continuation(text_[pos])) --pos;
    return pos;
}

std::size_t TextEditModel::next_boundary(std::size_t pos) const {
    if (pos >= text_.size()) return text_.size();
    return pos + utf8::char_size(text_, pos);
}

void TextEditModel::set_caret(std::size_t pos, bool extend) {
    pos = std::min(pos, text_.size());
    while (pos > 0 && pos < text_.size() && is_continuation(text_[pos])) --pos;
    caret_ = pos;
    if (!extend) anchor_ = pos;
}

void TextEditModel::select_all() {
    anchor_ = 0;
    caret_ = text_.size();
}

bool TextEditModel::insert(std::string_view utf8) {
    std::string piece = clean(utf8);
    const auto [b, e] = selection();
    if (max_chars_ > 0) {
        // The selection is about to go, so its characters do not count. With a limit of 5 and
        // "ell" selected in "hello", 2 are kept and 3 fit, so "abcd" goes in as "abc". A limit of
        // 0 means none.
        const std::size_t kept =
            utf8::length(text_) - utf8::length(std::string_view(text_).substr(b, e - b));
        const std::size_t room = kept >= max_chars_ ? 0 : max_chars_ - kept;
        piece = std::string(utf8::sub(piece, 0, room));
    }
    // An empty piece over a selection still counts as an edit, since it removes the selected text.
    if (piece.empty() && b == e) return false;
    text_.replace(b, e - b, piece);
    caret_ = anchor_ = b + piece.size();
    return true;
}

bool TextEditModel::delete_selection() {
    if (!has_selection()) return false;
    const auto [b, e] = selection();
    text_.erase(b, e - b);
    caret_ = anchor_ = b;
    return true;
}

bool TextEditModel::backspace() {
    if (delete_selection()) return true;
    if (caret_ == 0) return false;
    const std::size_t from = previous_boundary(caret_);
    text_.erase(from, caret_ - from);
    caret_ = anchor_ = from;
    return true;
}

bool TextEditModel::delete_forward() {
    if (delete_selection()) return true;
    if (caret_ >= text_.size()) return false;
    text_.erase(caret_, next_boundary(caret_) - caret_);
    anchor_ = caret_;
    return true;
}

void TextEditModel::move_left(bool extend) {
    // A plain move with a selection goes to its left edge, not one character on from the caret;
    // move_right() does the same with the right edge.
    if (!extend && has_selection()) {
        set_caret(selection().first);
        return;
    }
    set_caret(previous_boundary(caret_), extend);
}

void TextEditModel::move_right(bool extend) {
    if (!extend && has_selection()) {
        set_caret(selection().second);
        return;
    }
    set_caret(next_boundary(caret_), extend);
}

}  // namespace lumenta
