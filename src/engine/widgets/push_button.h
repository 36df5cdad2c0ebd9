#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/text.h"

namespace lumenta {

// A button: a face (a rounded rectangle or a disc), with a label, an icon cut from a sprite
// sheet, or both, and a pressed look while a finger is down on it. Its origin (x, y) is its
// centre. `id` names it for scripts and dumps.
//
// With Trigger::kOnPress the action runs as the touch begins (the game's rule for buttons);
// with kOnRelease it runs when the finger lifts inside the button, and the pressed look
// follows the finger in and out meanwhile. The action may remove the button (and the screen
// it stands on): the button touches nothing of itself after calling it.
class PushButton final : public Group {
  public:
    enum class Shape { kRoundedRect, kCircle };
    enum class Trigger { kOnPress, kOnRelease };

    struct Look {
        Shape shape = Shape::kRoundedRect;
        float width = 120;
        float height = 25;
        // Below 0: half the height, a pill.
        float corner_radius = -1;
        Color face = Color::grey(0.25F);
        Color label_color{1, 1, 1, 1};
        TextStyle label_style{"", 13, true, TextAlign::kCenter, 0};
        // Pressed colours; without them the face darkens and the label keeps its colour.
        std::optional<Color> pressed_face;
        std::optional<Color> pressed_label_color;
        // An icon drawn centred on the face (left of the label when there is one).
        std::shared_ptr<const SpriteSheet> icon_sheet;
        int icon_frame = 0;
        float icon_size = 0;
        Color icon_color{1, 1, 1, 1};
    };

    PushButton(TextMeasurer& measurer, std::string button_id, std::string label, Look look,
               Trigger trigger = Trigger::kOnPress);

    // The action; it receives the button.
    std::function<void(PushButton&)> on_press;

    const std::string& label() const { return label_; }
    const Look& look() const { return look_; }
    // The face node, for colouring it (its fill is the button's colour).
    Node& face() { return *face_; }
    const Node& face() const { return *face_; }
    Text* label_text() { return label_text_; }
    Sprite* icon() { return icon_; }
    const Text* label_text() const { return label_text_; }
    const Sprite* icon() const { return icon_; }
    // Colours the label and the icon black or white, whichever reads better on the face as it
    // shows over `backdrop` (the face's colour may be see-through).
    void fit_label_to_face(const Color& backdrop);
    bool pressed() const { return pressed_; }
    // A disabled button ignores touches and is drawn faded.
    void set_enabled(bool enabled);
    bool enabled() const { return enabled_; }

  private:
    bool touch(const TouchEvent& event);
    void set_pressed(bool pressed);

    std::string label_;
    Look look_;
    Trigger trigger_;
    Node* face_ = nullptr;
    Text* label_text_ = nullptr;
    Sprite* icon_ = nullptr;
    bool pressed_ = false;
    // The touch that began on this button, the only one whose moves change its look; a drag
    // that began elsewhere and passes over it leaves it alone.
    std::optional<std::int64_t> touch_id_;
    bool enabled_ = true;
    Color normal_face_;
    Color normal_label_;
};

}  // namespace lumenta
