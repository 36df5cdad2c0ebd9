/*
 * Draws a ring of dots and moves its bright head one dot on at each timer step. start() arms a
 * timer through schedule(), whose callback advances `head_`, repaints and arms the next; stop()
 * cancels the pending one, and the destructor calls it too.
 */
#include "engine/widgets/spinner.h"

#include <cmath>
#include <numbers>

#include "engine/display/shapes.h"

namespace lumenta {

Spinner::Spinner(Scheduler& scheduler, float size, Color color)
    : scheduler_(&scheduler), color_(color) {
    const float dot = size * 0.08F;
    // Pulled in by a dot's radius so the ring fills `size`: for 100, the dots have radius 8 and
    // centres at 42, reaching 50.
    const float ring = size / 2 - dot;
    for (int i = 0; i < kDots; ++i) {
        const double angle = 2 * std::numbers::pi * i / kDots;
        auto* c = add(std::make_unique<Circle>(dot));
        c->x = ring * static_cast<float>(std::sin(angle));
        c->y = -ring * static_cast<float>(std::cos(angle));
        dots_.push_back(c);
    }
    paint();
}

Spinner::~Spinner() {
    stop();
}

void Spinner::paint() {
    for (int i = 0; i < kDots; ++i) {
        // The head is opaque; each dot behind it is fainter, down to a quarter.
        const int behind = (head_ - i + kDots) % kDots;
        // With the head at 0, dot 11 is one behind and gets about 0.93, while dot 1 is eleven
        // behind and gets 0.25.
        const float a = 1.0F - 0.75F * static_cast<float>(behind) / (kDots - 1);
        dots_[static_cast<std::size_t>(i)]->fill =
            Color{color_.r, color_.g, color_.b, color_.a * a};
    }
}

void Spinner::start() {
    if (spinning_) return;
    spinning_ = true;
    schedule();
}

void Spinner::stop() {
    if (!spinning_) return;
    spinning_ = false;
    scheduler_->cancel(timer_);
}

void Spinner::schedule() {
    timer_ = scheduler_->after(
        kStepMs,
        [this] {
            head_ = (head_ + 1) % kDots;
            paint();
            schedule();
        },
        handle());
}

}  // namespace lumenta
