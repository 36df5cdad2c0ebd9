// The spinner steps round its ring while it spins, and leaves no timer behind.
#include "engine/widgets/spinner.h"

#include <gtest/gtest.h>

namespace lumenta {
namespace {

TEST(Spinner, StepsRoundTheRingOnlyWhileSpinning) {
    ErrorGuard guard;
    Scheduler clock{guard};
    Group root;
    auto* s = root.add(std::make_unique<Spinner>(clock, 100));
    EXPECT_EQ(s->width(), 100);
    clock.advance_to(500);
    EXPECT_EQ(s->head(), 0) << "still until started";
    s->start();
    clock.advance_to(500 + Spinner::kStepMs);
    EXPECT_EQ(s->head(), 1);
    clock.advance_to(500 + Spinner::kStepMs * (Spinner::kDots + 2));
    EXPECT_EQ(s->head(), 2) << "round once and on";
    s->stop();
    EXPECT_EQ(clock.pending_timers(), 0U);
    clock.advance_to(5000);
    EXPECT_EQ(s->head(), 2);

    s->start();
    root.remove(s);
    EXPECT_EQ(clock.pending_timers(), 0U);
    clock.advance_to(6000);
}

}  // namespace
}  // namespace lumenta
