#pragma once

#include "base/subscription.h"
#include "engine/display/group.h"
#include "engine/display/shapes.h"
#include "engine/time/scheduler.h"

namespace lumenta {

// A vertically scrolling area. Rows go into `content()`, laid out from y = 0 downwards; a drag
// on the area (wherever no row takes the touch) scrolls them, with a little momentum, and an
// area pulled past either end springs back. The drawing has no clipping, so the area shows a
// row of its content only while the row lies wholly inside it: it owns the `visible` flag of
// the content's direct children. Its origin (x, y) is its top-left corner. The scheduler must
// outlive it.
class ScrollArea final : public Group {
  public:
    struct Options {
        float width = 300;
        float height = 300;
        // Space above the first row at the start position.
        float top_padding = 0;
        // Space below the last row when scrolled to the end.
        float bottom_padding = 0;
        Color background{1, 1, 1, 0};
    };
    static constexpr double kSpringMs = 250;

    ScrollArea(Scheduler& scheduler, Options options);

    // The group rows go into.
    Group& content() { return *content_; }
    // Call after rows were added, removed or moved: measures the content and shows the rows
    // that lie inside.
    void refresh();

    // How far the content is scrolled: 0 at the start position, up to max_scroll().
    float scroll_y() const { return scroll_; }
    float max_scroll() const;
    // Scrolls to `offset` (clamped), at once.
    void scroll_to(float offset);
    bool dragging() const { return dragging_; }

  private:
    bool touch(const TouchEvent& event);
    void place();
    void settle(float velocity);
    void animate(double now);

    Scheduler* scheduler_;
    Options options_;
    Rectangle* background_ = nullptr;
    Group* content_ = nullptr;
    float content_height_ = 0;
    float scroll_ = 0;
    bool dragging_ = false;
    float drag_start_y_ = 0;
    float drag_start_scroll_ = 0;
    float last_y_ = 0;
    double last_time_ = 0;
    float velocity_ = 0;  // units per ms, positive scrolling down
    // The running glide or spring.
    Subscription motion_;
    double motion_start_ = 0;
    float motion_from_ = 0;
    float motion_to_ = 0;
    bool springing_ = false;
};

}  // namespace lumenta
