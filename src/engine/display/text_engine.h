#pragma once

#include <string>

#include "engine/display/text.h"

namespace lumenta {

// What the engine needs of a backend's text engine: measuring (as screens do) at a scale of
// screen pixels per content unit, which follows the content area. The backend's painter draws
// the texts with the same engine, so that what is measured is what is drawn.
class TextEngine : public TextMeasurer {
  public:
    virtual void set_scale(float scale) = 0;
    virtual float scale() const = 0;
};

// Measures every character as 0.6 of the size wide and a line as 1.2 of the size high: for
// tests and tools that lay out texts without a font library. Multi-line texts and wrapping
// are measured by whole characters.
class FixedTextEngine final : public TextEngine {
  public:
    void set_scale(float scale) override { scale_ = scale; }
    float scale() const override { return scale_; }
    TextSize measure(const TextStyle& style, const std::string& utf8) override;

  private:
    float scale_ = 1;
};

}  // namespace lumenta
