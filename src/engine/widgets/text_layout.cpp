/*
 * Splits text into byte ranges, one per visible line, and finds caret positions by measuring
 * pieces of those lines. `set_text` rebuilds the ranges paragraph by paragraph; the lookups then
 * read them. Ranges stay in ascending order, and where a line ends tells the kind of break: a
 * wrapped line ends where the next begins, while a "\n" leaves a gap of one byte.
 */
#include "engine/widgets/text_layout.h"

#include <algorithm>
#include <cmath>

#include "base/utf8.h"

namespace lumenta {

TextLayout::TextLayout(TextMeasurer& measurer, TextStyle style, float wrap_width)
    : measurer_(&measurer), style_(std::move(style)), wrap_width_(std::max(0.0F, wrap_width)) {
    // Fields lay out their own lines; the measurer must see one plain line at a time.
    style_.wrap_width = 0;
    line_height_ = measurer_->measure(style_, "").height;
    // Gives the layout its one empty line before the first `set_text`, so callers can index
    // `lines_` at once.
    lines_.push_back({0, 0});
}

float TextLayout::width_of(std::size_t begin, std::size_t end) const {
    if (end <= begin) return 0;
    return measurer_->measure(style_, text_.substr(begin, end - begin)).width;
}

void TextLayout::set_text(std::string_view utf8) {
    text_ = std::string(utf8);
    lines_.clear();
    std::size_t start = 0;
    // A "\n" at the end yields a last empty line: "a\n" becomes [0, 1) and [2, 2), where the caret
    // can stand.
    while (true) {
        const std::size_t nl = text_.find('\n', start);
        const std::size_t end = nl == std::string::npos ? text_.size() : nl;
        wrap_paragraph(start, end);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
}

// Greedy wrapping. With characters 10 wide and a width of 50, "aa bb cc" becomes [0, 6) and [6,
// 8): "aa bb" fits exactly and its trailing space hangs over.
void TextLayout::wrap_paragraph(std::size_t begin, std::size_t end) {
    std::size_t pos = begin;
    while (true) {
        if (wrap_width_ <= 0 || width_of(pos, end) <= wrap_width_) {
            lines_.push_back({pos, end});
            return;
        }
        // The last break after a run of spaces that still fits (trailing spaces hang).
        std::size_t best = 0;
        bool rest_fits = false;
        std::size_t i = pos;
        while (i < end) {
            const std::size_t space = text_.find(' ', i);
            if (space == std::string::npos || space >= end) break;
            std::size_t after = space;
            while (after < end && text_[after] == ' ') ++after;
            if (space > pos && width_of(pos, space) > wrap_width_) break;
            // Nothing but spaces follows the last fitting word, so they hang on this line instead
            // of starting another.
            if (after >= end) {
                rest_fits = true;
                break;
            }
            best = after;
            i = after;
        }
        if (rest_fits) {
            lines_.push_back({pos, end});
            return;
        }
        if (best > pos) {
            lines_.push_back({pos, best});
            pos = best;
            continue;
        }
        // One word longer than the line: as many characters as fit, at least one.
        std::size_t cut = pos + utf8::char_size(text_, pos);
        // Starting after one character guarantees progress even when the width is smaller than
        // that character; otherwise the outer loop would not end.
        while (cut < end) {
            const std::size_t next = cut + utf8::char_size(text_, cut);
            if (width_of(pos, next) > wrap_width_) break;
            cut = next;
        }
        lines_.push_back({pos, cut});
        pos = cut;
        if (pos >= end) return;
    }
}

std::string_view TextLayout::line_text(std::size_t line) const {
    if (line >= lines_.size()) return {};
    const TextLine& l = lines_[line];
    return std::string_view(text_).substr(l.begin, l.end - l.begin);
}

std::size_t TextLayout::line_of(std::size_t pos) const {
    std::size_t found = 0;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].begin <= pos)
            found = i;
        else
            break;
    }
    return found;
}

float TextLayout::x_of(std::size_t pos) const {
    const TextLine& l = lines_[line_of(pos)];
    return width_of(l.begin, std::clamp(pos, l.begin, l.end));
}

// Measures the prefix up to each character boundary and keeps the nearest. With characters 10
// wide, x = 14 gives offset 1; a tie, as at 15, keeps the earlier offset.
std::size_t TextLayout::index_at(std::size_t line, float x) const {
    if (lines_.empty()) return 0;
    const TextLine& l = lines_[std::min(line, lines_.size() - 1)];
    std::size_t best = l.begin;
    float best_distance = std::fabs(x);
    std::size_t pos = l.begin;
    while (pos < l.end) {
        pos += utf8::char_size(text_, pos);
        const float d = std::fabs(width_of(l.begin, pos) - x);
        if (d < best_distance) {
            best = pos;
            best_distance = d;
        }
    }
    // The caret at a wrapping break belongs to the next line; stay before the last character.
    if (best == l.end && line + 1 < lines_.size() && lines_[line + 1].begin == l.end &&
        best > l.begin) {
        std::size_t back = best - 1;
        while (back > l.begin && (static_cast<unsigned char>(text_[back]) & 0xC0) == 0x80) --back;
        best = back;
    }
    return best;
}

}  // namespace lumenta
