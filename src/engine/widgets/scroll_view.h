#pragma once

#include "base/subscription.h"
#include "engine/display/group.h"
#include "engine/display/shapes.h"
#include "engine/time/scheduler.h"

namespace lumenta {

// A vertically scrolling area: a viewport `width` x `height` content units whose origin (x, y)
// is its top-left corner, over a column of rows added to `content()`, with y measured from the
// start position. A drag that begins in the viewport and that no row takes scrolls the rows;
// pulled past either end they follow the finger at half speed and spring back when released.
//
// What lies outside the viewport is neither drawn nor touched: the area clips its drawing to the
// viewport, the area hides the rows of `content()` that lie wholly outside it
// (it owns the visibility of those direct children), and a row that lies partly outside can
// ask `contains` whether a touch fell inside.
class ScrollView final : public Group {
  public:
    // How long the spring back to an end takes.
    static constexpr double kSpringMs = 250;

    ScrollView(Scheduler& scheduler, float width, float height);

    // The rows; call `content_changed` after adding or removing some.
    Group& content() { return *content_; }
    // Shows or hides the rows by the viewport and updates the scroll limit.
    void content_changed();

    // The gap between the viewport's top and the first row at the start position.
    void set_top_inset(float inset);
    // How far the rows are scrolled up from the start position (negative while pulled down).
    float scroll() const { return offset_; }
    // The largest scroll at rest: the rows' height plus the inset less the viewport's height.
    float max_scroll() const;
    // Scrolls to `offset`, kept within 0 .. max_scroll(); stops a spring under way.
    void scroll_to(float offset);
    // Back to the start position.
    void scroll_to_top() { scroll_to(0); }
    // True while a finger drags the rows or they spring back.
    bool moving() const { return dragging_ || spring_.active(); }

    // Whether a point in content units lies in the viewport.
    bool contains(Point p) const;

    float view_width() const { return width_; }
    float view_height() const { return height_; }
    float width() const override { return width_; }
    float height() const override { return height_; }
    Rect local_bounds() const override;

  private:
    bool touch(const TouchEvent& event);
    // Moves the rows to `offset` as it is, inside the limits or not.
    void place(float offset);
    void spring_back();

    Scheduler* scheduler_;
    float width_;
    float height_;
    float inset_ = 0;
    float offset_ = 0;
    float content_height_ = 0;
    Rectangle* pad_ = nullptr;
    Group* content_ = nullptr;
    bool dragging_ = false;
    float drag_start_y_ = 0;
    float drag_start_offset_ = 0;
    Subscription spring_;
};

}  // namespace lumenta
