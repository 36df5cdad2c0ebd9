#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/text.h"

namespace lumenta {

// One laid-out line: the bytes [begin, end) of the text. A line that ends at a "\n" does not
// hold it (the next line begins after it); a line broken by wrapping keeps its trailing spaces.
struct TextLine {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// Breaks a text into lines the way an editable field shows it, and maps between byte offsets
// and positions, with the measurer the renderer uses. Lines break at "\n" and, with a wrap
// width, after the last space that lets the line fit (a word longer than a line is broken
// between characters). A text always has at least one line. The text must be valid UTF-8.
class TextLayout final {
  public:
    // `wrap_width` in content units; 0 keeps every paragraph on one line.
    TextLayout(TextMeasurer& measurer, TextStyle style, float wrap_width);

    void set_text(std::string_view utf8);
    const std::string& text() const { return text_; }
    const std::vector<TextLine>& lines() const { return lines_; }
    std::string_view line_text(std::size_t line) const;
    // The height of one line in content units.
    float line_height() const { return line_height_; }

    // The line a caret at byte `pos` stands on; at a wrapping break, the later line.
    std::size_t line_of(std::size_t pos) const;
    // The caret's x at byte `pos` of its line, from the line's left edge.
    float x_of(std::size_t pos) const;
    // The byte offset on `line` nearest to `x` (clamped to the line).
    std::size_t index_at(std::size_t line, float x) const;
    // The width of bytes [begin, end) of the text.
    float width_of(std::size_t begin, std::size_t end) const;

  private:
    void wrap_paragraph(std::size_t begin, std::size_t end);

    TextMeasurer* measurer_;
    TextStyle style_;
    float wrap_width_;
    float line_height_ = 0;
    std::string text_;
    std::vector<TextLine> lines_;
};

}  // namespace lumenta
