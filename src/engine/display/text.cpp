/*
 * Measures a text only when its size is asked for and keeps the result until the text or style
 * really changes.
 */
#include "engine/display/text.h"

namespace lumenta {

Text::Text(TextMeasurer& measurer, std::string utf8, TextStyle style)
    : Node(NodeKind::kText),
      measurer_(&measurer),
      text_(std::move(utf8)),
      style_(std::move(style)) {
    // Black unless the caller sets another fill after construction.
    fill = Color{0, 0, 0, 1};
}

void Text::set_text(std::string utf8) {
    if (utf8 == text_) return;
    text_ = std::move(utf8);
    measured_ = false;
}

void Text::set_style(TextStyle style) {
    if (style == style_) return;
    style_ = std::move(style);
    measured_ = false;
}

void Text::measure() const {
    if (measured_) return;
    size_ = measurer_->measure(style_, text_);
    // A wrapped text reports the full wrap width, even if its longest line is shorter: 50 units of
    // text wrapped at 200 are 200 wide.
    if (style_.wrap_width > 0) size_.width = style_.wrap_width;
    measured_ = true;
}

float Text::width() const {
    measure();
    return size_.width;
}

float Text::height() const {
    measure();
    return size_.height;
}

}  // namespace lumenta
