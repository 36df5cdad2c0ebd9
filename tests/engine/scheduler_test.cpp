// Timers, frame listeners and fades on the virtual clock.
#include "engine/time/scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/group.h"
#include "engine/display/shapes.h"

namespace lumenta {
namespace {

// The guard must be declared before the clock, which is built with a reference to it. No real time
// passes: the clock stands still between calls of advance_to.
struct SchedulerTest : ::testing::Test {
    ErrorGuard guard;
    Scheduler clock{guard};
    std::vector<std::string> log;
};

TEST_F(SchedulerTest, TimersFireInTimeOrderAndEqualTimesKeepTheirOrder) {
    clock.after(30, [&] { log.push_back("c"); });
    clock.after(10, [&] { log.push_back("a"); });
    clock.after(10, [&] { log.push_back("b"); });
    const TimerId cancelled = clock.after(20, [&] { log.push_back("x"); });
    clock.cancel(cancelled);
    // A timer due at 30 stays pending at 29 and runs at 30, so the target time itself is included.
    clock.advance_to(29);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    clock.advance_to(30);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FALSE(clock.next_due().has_value());
}

TEST_F(SchedulerTest, ATimerSetByATimerRunsAtItsOwnTimeWithinTheSameAdvance) {
    double seen = -1;
    // While the outer timer runs, now() is 10 and not the target 100, so the inner one is due at
    // 10 + 5 = 15 and still falls within this advance.
    clock.after(10, [&] { clock.after(5, [&] { seen = clock.now(); }); });
    clock.advance_to(100);
    EXPECT_DOUBLE_EQ(seen, 15);
    EXPECT_DOUBLE_EQ(clock.now(), 100);
}

TEST_F(SchedulerTest, ATimerOwnedByARemovedNodeNeverFires) {
    Group root;
    auto* dot = root.add(std::make_unique<Circle>(4));
    bool fired = false;
    clock.after(
        10, [&] { fired = true; }, dot->handle());
    // The timer knows its owner through the handle taken above, so it can find the node gone at 10
    // and skip the callback.
    dot->remove_self();
    clock.advance_to(20);
    EXPECT_FALSE(fired);
}

TEST_F(SchedulerTest, FramesComeAtThirtyPerSecondOnlyWhileSomeoneListens) {
    std::vector<double> frames;
    {
        // The subscription ends with this block. After that the clock has no listener, and the
        // advance to 1000 adds no frames.
        Subscription s = clock.on_frame([&](double t) { frames.push_back(t); });
        clock.advance_to(100);
        // The frames fall at 33.3, 66.7 and 100 ms; the last one coincides with the target and
        // counts.
        EXPECT_EQ(frames.size(), 3U);
        EXPECT_NEAR(frames[0], 1000.0 / 30, 1e-9);
    }
    EXPECT_FALSE(clock.animating());
    EXPECT_FALSE(clock.next_due().has_value()) << "an idle clock has nothing to wake for";
    clock.advance_to(1000);
    EXPECT_EQ(frames.size(), 3U);
}

TEST_F(SchedulerTest, FadeReachesItsAlphaThenCallsBackAndDiesWithItsNode) {
    Group root;
    auto* box = root.add(std::make_unique<Rectangle>(10, 10));
    box->alpha = 0;
    bool done = false;
    clock.fade(box->handle(), 1, 400, [&] { done = true; });
    clock.advance_to(200);
    // Halfway through 400 ms the alpha should be 0.5. The tolerance covers one frame, which is
    // 33.3 / 400, or about 0.08.
    EXPECT_NEAR(box->alpha, 0.5, 0.1);
    EXPECT_FALSE(done);
    clock.advance_to(410);
    EXPECT_FLOAT_EQ(box->alpha, 1);
    EXPECT_TRUE(done);

    bool second_done = false;
    clock.fade(box->handle(), 0, 400, [&] { second_done = true; });
    // This fade starts at 410 and would end near 810. At 500 it is under way, and 1000 is well
    // past its end, so a callback that survived the removal would show.
    clock.advance_to(500);
    box->remove_self();
    clock.advance_to(1000);
    EXPECT_FALSE(second_done) << "a fade must not reach a removed node";
    EXPECT_FALSE(clock.animating());
}

TEST_F(SchedulerTest, AnErrorInATimerGoesToTheHookAndLaterTimersStillRun) {
    std::string reported;
    guard.set_hook([&](const std::string& m) { reported = m; });
    clock.after(1, [] { throw std::runtime_error("bad timer"); });
    bool later = false;
    clock.after(2, [&] { later = true; });
    // Both timers run in this one call. The exception must stop at the guard, or it would leave
    // advance_to before the timer at 2 had its turn.
    clock.advance_to(5);
    EXPECT_EQ(reported, "bad timer");
    EXPECT_TRUE(later);
}

}  // namespace
}  // namespace lumenta
