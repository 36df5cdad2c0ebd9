#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/app/screen_context.h"
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/widgets/push_button.h"
#include "helpers/globals.h"

namespace lumenta {

// Builds the parts the dialog overlays share, in one look: the dimming layer, a box with a
// soft shadow, the badge on a box's top edge, texts, and buttons in the accent colour of the
// current colour set. Every part is added to the group it is given, which owns it.
class DialogKit final {
  public:
    DialogKit(Globals& utils, const ScreenContext& screen);

    // The screen in content units (it can reach past the nominal content area).
    Rect screen() const;
    float screen_centre_x() const { return screen().x + screen().width / 2; }
    // The widest a box's column may be: a phone's width, and a little more.
    static constexpr float kReadableWidth = 360;
    // Where boxes are laid out: the whole screen, or on a screen wider than kReadableWidth a
    // column of that width centred on it, the screen's full height, so that a box keeps a
    // readable size instead of stretching across a wide window.
    Rect column() const;

    // Black at 0.8 opacity over the whole screen.
    Rectangle* dim(Group& parent) const;
    // A rounded box with a shadow under it; returns the box itself.
    Rectangle* box(Group& parent, const Rect& bounds, Color fill) const;
    // The accent circle of `radius` at `centre`, ringed in white, or with `icon` a disc of
    // `icon_size` diameter carrying that tile-sheet icon in black or white, whichever reads
    // on the disc. Returns the group that holds it.
    Group* badge(Group& parent, Point centre, const std::optional<std::string>& icon, float radius,
                 float icon_size) const;
    // A text; `wrap` 0 keeps it on one line. Anchored at its top centre unless told otherwise.
    Text* text(Group& parent, const std::string& utf8, float size, bool bold, TextAlign align,
               float wrap, Color color) const;
    // A pill-shaped button in the accent colour, centred at `centre`, with a label in black or
    // white, whichever reads better on the accent over `backdrop` (what the button stands on).
    PushButton* button(Group& parent, const std::string& id, const std::string& label, float width,
                       float height, Point centre, Color backdrop = Color{1, 1, 1, 1}) const;
    // A round accent button carrying the tile-sheet icon `frame`, coloured as a label is; its
    // id is the frame name.
    PushButton* icon_button(Group& parent, const std::string& frame, float size, Point centre,
                            Color backdrop = Color{1, 1, 1, 1}) const;

    // Whether the tile sheet has a frame of this name.
    bool has_icon(const std::string& frame) const {
        return sheet_ && sheet_->getFrameIndex(frame).has_value();
    }
    // Colour `index` of the current colour set.
    Color accent(int index) const;
    // Fills `node` with colour `index` of the current colour set.
    void paint(Node& node, int index) const;
    // The text of a key in the interface language.
    std::string local(const char* key) const { return utils_->returnLocalString(key); }
    Globals& utils() const { return *utils_; }
    const ScreenContext& context() const { return screen_; }

  private:
    Globals* utils_;
    ScreenContext screen_;
    std::shared_ptr<const SpriteSheet> sheet_;
};

}  // namespace lumenta
