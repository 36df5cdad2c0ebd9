#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "base/subscription.h"
#include "engine/core/error_guard.h"
#include "engine/display/node.h"

namespace lumenta {

// Identifies a one-shot timer so that it can be cancelled.
enum class TimerId : std::uint64_t {};

// The game's clock: one-shot timers, per-frame listeners at 30 frames per second and alpha
// fades. Time is an input: the loop (real clock) or a script (virtual clock) moves it on with
// `advance_to`; nothing here reads a clock. All callbacks run inside `advance_to`, one after
// another, in time order.
class Scheduler final {
  public:
    static constexpr double kFrameMs = 1000.0 / 30.0;

    explicit Scheduler(ErrorGuard& guard) : guard_(&guard) {}

    // Milliseconds since the start of the run.
    double now() const { return now_; }

    // Calls `fn` once, `delay_ms` from now. When `owner` is given and is gone by then, the
    // timer is dropped silently.
    TimerId after(double delay_ms, std::function<void()> fn, NodeHandle owner = {});
    void cancel(TimerId id);
    // Cancels every timer whose owner is `owner` (a scene's view: its delayed steps).
    void cancel_owned_by(const Node* owner);

    // Calls `fn` on every frame while the subscription lives.
    Subscription on_frame(std::function<void(double now_ms)> fn);

    // Fades the node's alpha to `to` over `duration_ms`, then calls `done` (if the node still
    // exists). A new fade of the same node replaces the running one, whose `done` is dropped.
    void fade(NodeHandle node, float to, double duration_ms, std::function<void()> done = {});
    // Stops any fade of the node, leaving its alpha where it is.
    void cancel_fades(const Node* node);

    // Runs everything due up to `t` (timers, frames), in order, and sets now() to `t`.
    void advance_to(double t);

    // When the next timer or frame is due; nothing when there is nothing to wait for.
    std::optional<double> next_due() const;
    // True while per-frame work (listeners or fades) is running.
    bool animating() const { return !frame_listeners_.empty() || !fades_.empty(); }
    std::size_t pending_timers() const { return timers_.size(); }

  private:
    struct Timer {
        std::function<void()> fn;
        NodeHandle owner;
        bool has_owner = false;
    };
    struct Fade {
        NodeHandle node;
        const Node* key;
        float from;
        float to;
        double start;
        double duration;
        std::function<void()> done;
    };

    double next_frame_time() const;
    void run_frame(double t);

    ErrorGuard* guard_;
    double now_ = 0;
    double last_frame_ = 0;
    std::uint64_t next_id_ = 1;
    // Keyed by (due time, creation number) so that equal times keep their order.
    std::map<std::pair<double, std::uint64_t>, Timer> timers_;
    std::map<std::uint64_t, std::pair<double, std::uint64_t>> timer_keys_;
    std::map<std::uint64_t, std::function<void(double)>> frame_listeners_;
    std::vector<Fade> fades_;
};

}  // namespace lumenta
