/*
 * Runs timers, fades and frame listeners on a clock that moves only when `advance_to` is called.
 * That call works through whatever is due in time order, timers and frames mixed, and `next_due`
 * tells the caller how long it may sleep before the next call. Callbacks go through `guard_` and
 * may add or cancel work while they run, so the loops here take an item out, or copy it, before
 * calling it.
 */
#include "engine/time/scheduler.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lumenta {
namespace {
constexpr double kNever = std::numeric_limits<double>::infinity();
// Frame times add up in floating point; anything this close counts as on time.
constexpr double kSlackMs = 1e-6;
}  // namespace

TimerId Scheduler::after(double delay_ms, std::function<void()> fn, NodeHandle owner) {
    const std::uint64_t id = next_id_++;
    const bool has_owner = static_cast<bool>(owner);
    // Ids only grow, so timers due at the same time run in the order they were made. A negative
    // delay counts as 0.
    const auto key = std::make_pair(now_ + std::max(0.0, delay_ms), id);
    // `has_owner` is kept apart because an expired handle looks just like one never given: the
    // first drops the timer, the second lets it run.
    timers_.emplace(key, Timer{std::move(fn), std::move(owner), has_owner});
    timer_keys_.emplace(id, key);
    return static_cast<TimerId>(id);
}

void Scheduler::cancel(TimerId id) {
    const auto it = timer_keys_.find(static_cast<std::uint64_t>(id));
    // A timer that has run is no longer in `timer_keys_`, so cancelling it late does nothing.
    if (it == timer_keys_.end()) return;
    timers_.erase(it->second);
    timer_keys_.erase(it);
}

void Scheduler::cancel_owned_by(const Node* owner) {
    if (owner == nullptr) return;
    for (auto it = timers_.begin(); it != timers_.end();) {
        if (it->second.has_owner && it->second.owner.get() == owner) {
            timer_keys_.erase(it->first.second);
            it = timers_.erase(it);
        } else {
            ++it;
        }
    }
}

Subscription Scheduler::on_frame(std::function<void(double)> fn) {
    const std::uint64_t id = next_id_++;
    // The first animation starts its frame grid now. Inside `advance_to`, `now_` may already be
    // well past the last frame.
    if (frame_listeners_.empty() && fades_.empty()) last_frame_ = now_;
    frame_listeners_.emplace(id, std::move(fn));
    return Subscription([this, id] { frame_listeners_.erase(id); });
}

void Scheduler::fade(NodeHandle node, float to, double duration_ms, std::function<void()> done) {
    Node* n = node.get();
    if (n == nullptr) return;
    // A node has one fade at a time. The new one starts from the alpha reached so far, and the old
    // one's `done` is not called.
    cancel_fades(n);
    if (frame_listeners_.empty() && fades_.empty()) last_frame_ = now_;
    fades_.push_back(
        Fade{std::move(node), n, n->alpha, to, now_, std::max(0.0, duration_ms), std::move(done)});
}

void Scheduler::cancel_fades(const Node* node) {
    fades_.erase(std::remove_if(fades_.begin(), fades_.end(),
                                [node](const Fade& f) { return f.key == node; }),
                 fades_.end());
}

double Scheduler::next_frame_time() const {
    return last_frame_ + kFrameMs;
}

std::optional<double> Scheduler::next_due() const {
    std::optional<double> due;
    if (!timers_.empty()) due = timers_.begin()->first.first;
    if (animating()) {
        const double f = next_frame_time();
        due = due ? std::min(*due, f) : f;
    }
    return due;
}

void Scheduler::run_frame(double t) {
    last_frame_ = t;
    // Fades first, so that listeners see this frame's alphas.
    std::vector<std::function<void()>> finished;
    for (std::size_t i = 0; i < fades_.size();) {
        Fade& f = fades_[i];
        Node* n = f.node.get();
        if (n == nullptr) {
            fades_.erase(fades_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // Halfway through a 200 ms fade this is 0.5. The slack keeps a rounding error from putting
        // off the end by a frame.
        const double progress =
            f.duration <= 0 ? 1.0 : std::min(1.0, (t - f.start + kSlackMs) / f.duration);
        n->alpha = f.from + (f.to - f.from) * static_cast<float>(progress);
        if (progress >= 1.0) {
            if (f.done) finished.push_back(std::move(f.done));
            fades_.erase(fades_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
    // Called only after the walk, since a `done` may start or cancel fades and so change `fades_`.
    for (auto& done : finished) guard_->run(done);
    // A listener may remove itself or others while we go; walk a snapshot of the ids.
    std::vector<std::uint64_t> ids;
    ids.reserve(frame_listeners_.size());
    for (const auto& [id, fn] : frame_listeners_) ids.push_back(id);
    for (const std::uint64_t id : ids) {
        const auto it = frame_listeners_.find(id);
        if (it == frame_listeners_.end()) continue;
        auto fn = it->second;  // A copy: the listener may unsubscribe itself while it runs.
        guard_->run([&] { fn(t); });
    }
}

void Scheduler::advance_to(double t) {
    if (t < now_) t = now_;
    for (;;) {
        const double timer_due = timers_.empty() ? kNever : timers_.begin()->first.first;
        const double frame_due = animating() ? next_frame_time() : kNever;
        const double due = std::min(timer_due, frame_due);
        if (due > t + kSlackMs) break;
        // The clock stops at each item's own time, so delays count from there: in a jump from 0 to
        // 50, a timer at 10 that asks for 10 more runs again at 20.
        now_ = std::max(now_, std::min(due, t));
        if (timer_due <= frame_due) {
            // Taken out before it runs, so the callback may cancel its own id or add timers.
            auto node = timers_.extract(timers_.begin());
            timer_keys_.erase(node.key().second);
            Timer& timer = node.mapped();
            if (timer.has_owner && !timer.owner) continue;
            guard_->run(timer.fn);
        } else {
            run_frame(due);
        }
    }
    now_ = t;
    // Keep frames on their grid when nothing animated for a while.
    if (!animating()) last_frame_ = now_;
}

}  // namespace lumenta
