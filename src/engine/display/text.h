#pragma once

#include <string>

#include "engine/display/node.h"

namespace lumenta {

enum class TextAlign { kLeft, kCenter, kRight };

// The look of a text: font file (relative to the resource directory; empty for the default
// font), size in content units, bold (for the default font), alignment of wrapped lines and
// the wrap width in content units (0: one line, no wrapping).
struct TextStyle {
    std::string font;
    float size = 14;
    bool bold = false;
    TextAlign align = TextAlign::kLeft;
    float wrap_width = 0;
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

struct TextSize {
    float width = 0;
    float height = 0;
};

// Measures texts the way the renderer will draw them.
class TextMeasurer {
  public:
    virtual ~TextMeasurer() = default;
    virtual TextSize measure(const TextStyle& style, const std::string& utf8) = 0;
};

// A text in one style, coloured by `fill`. Its size is the measured size of its lines (the wrap
// width when wrapping), so layout code can place things after it.
class Text final : public Node {
  public:
    Text(TextMeasurer& measurer, std::string utf8, TextStyle style);

    const std::string& text() const { return text_; }
    void set_text(std::string utf8);
    const TextStyle& style() const { return style_; }
    void set_style(TextStyle style);

    float width() const override;
    float height() const override;

  private:
    void measure() const;

    TextMeasurer* measurer_;
    std::string text_;
    TextStyle style_;
    mutable bool measured_ = false;
    mutable TextSize size_;
};

}  // namespace lumenta
