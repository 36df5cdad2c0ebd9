/*
 * Scrolls a column of rows inside a clipped viewport, without momentum: the rows follow the
 * finger, and a release past an end starts a spring. touch() turns a drag into an offset, and
 * place() is the one spot that stores the offset, moves the content and sets which rows are
 * visible. The spring calls place() too, once a frame, until it drops its own subscription.
 */
#include "engine/widgets/scroll_view.h"

#include <algorithm>
#include <cmath>

namespace lumenta {
namespace {

// Past an end the rows move by this share of the finger's movement.
constexpr float kOverPull = 0.5F;

}  // namespace

ScrollView::ScrollView(Scheduler& scheduler, float width, float height)
    : scheduler_(&scheduler), width_(width), height_(height) {
    clip = Rect{0, 0, width, height};
    // A clear pad under the rows catches the drags that no row takes.
    pad_ = add(std::make_unique<Rectangle>(width, height));
    pad_->anchor_x = pad_->anchor_y = 0;
    pad_->fill = Color{1, 1, 1, 0};
    pad_->on_touch = [this](Node&, const TouchEvent& e) { return touch(e); };
    content_ = add(std::make_unique<Group>());
}

// Reports the viewport alone, scaled, so rows scrolled beyond it do not enlarge the view's bounds.
Rect ScrollView::local_bounds() const {
    return {x, y, width_ * scale_x, height_ * scale_y};
}

float ScrollView::max_scroll() const {
    // Rows 500 high with an inset of 20 in a viewport 300 high give 220; rows that fit give 0.
    return std::max(0.0F, content_height_ + inset_ - height_);
}

void ScrollView::content_changed() {
    float bottom = 0;
    for (const auto& child : content_->children()) {
        bottom = std::max(bottom, child->local_bounds().bottom());
    }
    content_height_ = bottom;
    place(offset_);
}

void ScrollView::set_top_inset(float inset) {
    inset_ = inset;
    place(offset_);
}

void ScrollView::scroll_to(float offset) {
    // The spring goes first, or its next frame would move the rows away from the new offset.
    spring_.reset();
    place(std::clamp(offset, 0.0F, max_scroll()));
}

bool ScrollView::contains(Point p) const {
    const Rect r = content_bounds();
    return p.x >= r.x && p.x <= r.right() && p.y >= r.y && p.y <= r.bottom();
}

void ScrollView::place(float offset) {
    offset_ = offset;
    content_->y = inset_ - offset;
    for (const auto& child : content_->children()) {
        const Rect r = child->local_bounds();
        const float top = r.y + content_->y;
        // A row shows as soon as part of it is inside; one that merely touches an edge is hidden.
        // In a viewport 300 high, a row 40 high shows with its top at -39 but not at -40 or 300.
        child->visible = top + r.height > 0 && top < height_;
    }
}

bool ScrollView::touch(const TouchEvent& e) {
    switch (e.phase) {
        case TouchPhase::kBegan:
            // Only the start of a drag must lie in the viewport; later moves count wherever the
            // finger goes.
            if (!contains({e.x, e.y})) return false;
            spring_.reset();
            dragging_ = true;
            drag_start_y_ = e.y;
            drag_start_offset_ = offset_;
            return true;
        case TouchPhase::kMoved: {
            if (!dragging_) return false;
            // Taken from the drag's start, so halving applies once to the whole overshoot: from
            // offset 0, a finger 40 down wants -40 and gets -20.
            const float wanted = drag_start_offset_ - (e.y - drag_start_y_);
            const float top = 0;
            const float end = max_scroll();
            if (wanted < top) {
                place(top + (wanted - top) * kOverPull);
            } else if (wanted > end) {
                place(end + (wanted - end) * kOverPull);
            } else {
                place(wanted);
            }
            return true;
        }
        case TouchPhase::kEnded:
        case TouchPhase::kCancelled:
            if (!dragging_) return false;
            dragging_ = false;
            spring_back();
            return true;
    }
    return false;
}

void ScrollView::spring_back() {
    const float target = std::clamp(offset_, 0.0F, max_scroll());
    // Within the limits the target equals the offset, so an ordinary release starts no spring.
    if (std::fabs(target - offset_) < 0.01F) return;
    const float from = offset_;
    const double start = scheduler_->now();
    spring_ = scheduler_->on_frame([this, from, target, start](double now) {
        const double t = std::clamp((now - start) / kSpringMs, 0.0, 1.0);
        // Ease out: quick at first, settling gently on the end.
        const double eased = 1 - (1 - t) * (1 - t) * (1 - t);
        // From -20 to 0, halfway through the time `eased` is 0.875 and the offset is -2.5.
        place(from + (target - from) * static_cast<float>(eased));
        if (t >= 1) spring_.reset();
    });
}

}  // namespace lumenta
