#pragma once

#include "base/utf8.h"
#include "engine/display/text.h"

namespace lumenta::testing {

// Every character is 10 units wide and every line 20 high, so layouts can be worked out by hand.
class FixedWidthMeasurer final : public TextMeasurer {
  public:
    static constexpr float kCharWidth = 10;
    static constexpr float kLineHeight = 20;
    TextSize measure(const TextStyle& /*style*/, const std::string& utf8) override {
        return {kCharWidth * static_cast<float>(utf8::length(utf8)), kLineHeight};
    }
};

}  // namespace lumenta::testing
