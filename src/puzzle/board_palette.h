#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lumenta {

// A line colour: red, green, blue and alpha as fractions in [0, 1].
struct LineColor {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0.5F;

    bool operator==(const LineColor&) const = default;
};

// Parses a colour code the way the board reads its line colours: spaces, then "0x", then "#"
// are removed; the rest is padded with "F" to 8 hex digits; the first three two-digit groups
// give red, green and blue as fractions of 255. A group that is not two hex digits reads as
// "FF". The alpha is always 0.5, whatever the code's fourth group says: every drag and
// found-word line is drawn half transparent.
LineColor hexcolor(std::string_view code);

// The board's line colours (`lchex` as given, `lc` parsed) and the two positions along them that
// outlive boards: the drag colour of the latest drag and the latest default marking colour.
// Positions count from 1; 0 means "before the first colour".
class BoardPalette final {
  public:
    enum class Cycle { kDrag, kMarking };

    // The 18 colours a freshly started app uses, in cycle order.
    static const std::vector<std::string>& default_codes();
    // The grey of a revealed word: 0.6, 0.6, 0.6, opaque.
    static constexpr LineColor kRevealGrey{0.6F, 0.6F, 0.6F, 1.0F};

    BoardPalette();

    // Replaces the colours by `codes`, parsed, in the given order. The positions are kept; the
    // next step from a position past the new end goes back to the first colour. An empty list
    // changes nothing, as a cycle needs at least one colour.
    void setColors(std::span<const std::string> codes);

    // Moves the cycle's position one step (after the last colour back to the first) and returns
    // it; the colour there is colour(position).
    std::size_t advance(Cycle cycle);
    std::size_t position(Cycle cycle) const;

    // REQUIRES: 1 <= position <= size().
    const LineColor& color(std::size_t position) const { return lc_.at(position - 1); }
    std::size_t size() const { return lc_.size(); }
    const std::vector<std::string>& lchex() const { return lchex_; }
    const std::vector<LineColor>& lc() const { return lc_; }

  private:
    std::vector<std::string> lchex_;
    std::vector<LineColor> lc_;
    std::size_t drag_ = 0;
    std::size_t marking_ = 0;
};

}  // namespace lumenta
