/*
 * Gives overlays a scene to open over and keeps a log of what they report back. Overlays are
 * opened through OverlayLauncher, and the callbacks they make all go through record, which adds to
 * two lists in step, so that an index into calls fits call_times too. When a follow-up is set,
 * overlayAction logs the call first and then asks the launcher to show the next overlay after the
 * current one has closed.
 */
#include "overlay_test_parent.h"

#include "engine/display/shapes.h"
#include "engine/display/text.h"

namespace lumenta::testing {

void OverlayTestParent::create(Group& view, const SceneParams& /*params*/) {
    const ContentArea& area = screen_.content;
    const bool dark = utils_->isDarkMode();
    screen_.stage.background = utils_->stage_color();
    auto* catcher = view.add(std::make_unique<Rectangle>(area.visible_width, area.visible_height));
    catcher->anchor_x = catcher->anchor_y = 0;
    catcher->fill = Color{0, 0, 0, 0};
    // The fill has an alpha of 0, and the rectangle still has to take touches across the whole
    // visible area.
    catcher->hit_test_transparent = true;
    catcher->on_touch = [this](Node&, const TouchEvent& e) {
        // Only the beginning counts, so a tap adds one and not another for its end.
        if (e.phase == TouchPhase::kBegan) ++touches;
        return true;
    };
    // A mock board of letters under a top strip.
    auto* strip = view.add(std::make_unique<Rectangle>(area.visible_width, 40));
    strip->anchor_x = strip->anchor_y = 0;
    strip->fill = Color::grey(0.2F);
    const char* letters = "LUMENTAWORDSEARCHPUZZLE";
    const float tile = area.visible_width / 10;
    TextStyle style{"fonts/board.ttf", 20, false, TextAlign::kCenter, 0};
    for (int row = 0; row < 10; ++row) {
        for (int col = 0; col < 10; ++col) {
            // The index wraps at the string's 23 letters and uses nothing random, so the board is
            // the same in each picture. Row 1, column 2 gives 7 + 6 = 13, an A.
            const char letter[2] = {letters[(row * 7 + col * 3) % 23], '\0'};
            auto* t = view.add(std::make_unique<Text>(screen_.text, letter, style));
            t->x = tile * (static_cast<float>(col) + 0.5F);
            t->y = 60 + tile * (static_cast<float>(row) + 0.5F);
            t->fill = dark ? Color{1, 1, 1, 1} : Color{0, 0, 0, 1};
        }
    }
}

void OverlayTestParent::record(std::string call) {
    calls.push_back(std::move(call));
    call_times.push_back(screen_.scheduler.now());
}

void OverlayTestParent::overlayAction(const std::string& id,
                                      const std::optional<std::string>& /*subId*/,
                                      const OverlayEntry& /*entry*/) {
    record("overlayAction:" + id);
    if (follow_up) {
        OverlayLauncher(screen_.scenes, screen_.scheduler).show_after_close(*follow_up);
    }
}

void OverlayTestParent::cancelAction(const std::string& cancelActionId) {
    record("cancelAction:" + cancelActionId);
}

void OverlayTestParent::removeOverlayBackground() {
    record("removeOverlayBackground");
}

void OverlayTestParent::open(const std::string& name, SceneParams params) {
    OverlayLauncher(screen_.scenes, screen_.scheduler).show(name, std::move(params));
}

}  // namespace lumenta::testing
