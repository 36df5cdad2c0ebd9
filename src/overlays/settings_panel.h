#pragma once

#include <string>

#include "engine/display/geometry.h"
#include "engine/display/group.h"
#include "engine/widgets/push_button.h"
#include "overlays/dialog_kit.h"

namespace lumenta {

// The frame the settings and themes overlays share: the dimming layer, a white box with round
// corners, 0.7 W x 0.7 H and centred on the screen, an icon badge on the middle of its top edge,
// and the bottom button in the accent colour.
class SettingsPanel final {
  public:
    static constexpr float kSizeShare = 0.7F;
    static constexpr float kCornerRadius = 25;
    static constexpr float kIconSize = 50;
    static constexpr float kButtonWidthShare = 0.8F;
    static constexpr float kButtonHeight = 25;
    // From the button's centre to the box's bottom edge.
    static constexpr float kButtonLift = 25;
    static constexpr float kButtonTextSize = 15;
    // What the box keeps free above the button's top, and from the screen's edges when it grows.
    static constexpr float kButtonGap = 10;
    static constexpr float kScreenMargin = 10;
    // The shares of the box's width the rows take.
    static constexpr float kRowWidthShare = 0.9F;

    explicit SettingsPanel(DialogKit& kit) : kit_(&kit) {}

    // The box for content that reaches `content_height` below the box's top: 0.7 H high, or
    // taller when the content and the button need it (never past the screen's margins),
    // centred on the screen.
    Rect box_for(float content_height) const;
    // The box's height before it grows.
    float nominal_height() const;
    // Draws the dimming layer, the box and the icon `icon` (a tile-sheet frame) into `parent`;
    // returns the box's rectangle node.
    Node* draw(Group& parent, const Rect& box, const std::string& icon) const;
    // The bottom button, labelled `label`, id "cancelMessage".
    PushButton* bottom_button(Group& parent, const Rect& box, const std::string& label) const;
    // floor(share x the box's width).
    static float row_width(const Rect& box, float share = kRowWidthShare);

  private:
    DialogKit* kit_;
};

}  // namespace lumenta
