/*
 * Scrolls a column of rows by dragging, with a glide after a quick release and a spring back from
 * beyond an end. Touches reach touch() through the background, which lies under the content; on
 * release settle() picks glide or spring, and animate() then runs each frame while `motion_` is
 * held. Each change of `scroll_` is followed by place(), which moves the content and decides which
 * rows show.
 */
#include "engine/widgets/scroll_area.h"

#include <algorithm>
#include <cmath>

namespace lumenta {
namespace {

// Past an end the content follows the finger at this share of its movement.
constexpr float kRubber = 0.4F;
// A glide slows by this share of its speed per millisecond.
constexpr float kFriction = 0.004F;
// Below this speed (units per ms) a released drag does not glide.
constexpr float kMinGlide = 0.05F;

}  // namespace

ScrollArea::ScrollArea(Scheduler& scheduler, Options options)
    : scheduler_(&scheduler), options_(options) {
    background_ = add(std::make_unique<Rectangle>(options_.width, options_.height));
    background_->anchor_x = background_->anchor_y = 0;
    background_->fill = options_.background;
    background_->hit_test_transparent = true;
    background_->on_touch = [this](Node&, const TouchEvent& e) { return touch(e); };
    content_ = add(std::make_unique<Group>());
    place();
}

// With paddings of 10 and 20, rows 500 high and an area 300 high, the limit is 530 - 300 = 230.
// Content that fits gives 0.
float ScrollArea::max_scroll() const {
    const float total = options_.top_padding + content_height_ + options_.bottom_padding;
    return std::max(0.0F, total - options_.height);
}

void ScrollArea::refresh() {
    float bottom = 0;
    for (const auto& child : content_->children()) {
        child->visible = true;
        bottom = std::max(bottom, child->local_bounds().bottom());
    }
    content_height_ = bottom;
    place();
}

void ScrollArea::scroll_to(float offset) {
    // A motion still running would overwrite the new offset on its next frame.
    motion_.reset();
    scroll_ = std::clamp(offset, 0.0F, max_scroll());
    place();
}

void ScrollArea::place() {
    content_->y = options_.top_padding - scroll_;
    for (const auto& child : content_->children()) {
        child->visible = true;
        const Rect b = child->local_bounds();
        const float top = content_->y + b.y;
        // The 0.01 margin keeps a row that sits flush with an edge from being hidden by float
        // rounding.
        child->visible = top >= -0.01F && top + b.height <= options_.height + 0.01F;
    }
}

bool ScrollArea::touch(const TouchEvent& e) {
    switch (e.phase) {
        case TouchPhase::kBegan:
            motion_.reset();
            dragging_ = true;
            drag_start_y_ = last_y_ = e.y;
            drag_start_scroll_ = scroll_;
            last_time_ = scheduler_->now();
            velocity_ = 0;
            return true;
        case TouchPhase::kMoved: {
            if (!dragging_) return true;
            // Measured from where the drag began, not from the last move, so the damping past an
            // end is applied once to the whole overshoot: a target of -50 becomes -20, and with a
            // limit of 230 a target of 280 becomes 250.
            float target = drag_start_scroll_ - (e.y - drag_start_y_);
            const float limit = max_scroll();
            if (target < 0) target *= kRubber;
            if (target > limit) target = limit + (target - limit) * kRubber;
            const double now = scheduler_->now();
            // Two moves at the same time would divide by zero; the earlier speed is kept instead.
            // A finger going up 8 units in 16 ms gives 0.5.
            if (now > last_time_) {
                velocity_ = -(e.y - last_y_) / static_cast<float>(now - last_time_);
            }
            last_y_ = e.y;
            last_time_ = now;
            scroll_ = target;
            place();
            return true;
        }
        case TouchPhase::kEnded:
        case TouchPhase::kCancelled:
            if (!dragging_) return true;
            dragging_ = false;
            // A finger that stood still before lifting leaves no speed.
            if (scheduler_->now() - last_time_ > 100) velocity_ = 0;
            settle(velocity_);
            return true;
    }
    return true;
}

void ScrollArea::settle(float velocity) {
    const float limit = max_scroll();
    // Being past an end outranks any speed: the area springs and the velocity is dropped. A slow
    // release within the limits also sets the flag, but the next line returns before a motion
    // starts.
    springing_ = scroll_ < 0 || scroll_ > limit || std::fabs(velocity) < kMinGlide;
    if (springing_ && scroll_ >= 0 && scroll_ <= limit) return;
    motion_start_ = scheduler_->now();
    motion_from_ = scroll_;
    motion_to_ = std::clamp(scroll_, 0.0F, limit);
    velocity_ = springing_ ? 0 : velocity;
    motion_ = scheduler_->on_frame([this](double now) { animate(now); });
}

void ScrollArea::animate(double now) {
    const double t = now - motion_start_;
    if (springing_) {
        const float f = static_cast<float>(std::min(1.0, t / kSpringMs));
        const float ease = 1 - (1 - f) * (1 - f) * (1 - f);
        scroll_ = motion_from_ + (motion_to_ - motion_from_) * ease;
        place();
        if (f >= 1) motion_.reset();
        return;
    }
    // A glide: the distance of a speed that decays exponentially.
    const float decay = std::exp(-kFriction * static_cast<float>(t));
    // A glide starting at 1 unit per ms would cover at most 1 / 0.004 = 250 units. It stops at an
    // end without overshooting, or once its speed falls below 0.01.
    scroll_ = motion_from_ + velocity_ * (1 - decay) / kFriction;
    const float speed = std::fabs(velocity_ * decay);
    const float limit = max_scroll();
    if (scroll_ < 0 || scroll_ > limit) {
        scroll_ = std::clamp(scroll_, 0.0F, limit);
        place();
        motion_.reset();
        return;
    }
    place();
    if (speed < 0.01F) motion_.reset();
}

}  // namespace lumenta
