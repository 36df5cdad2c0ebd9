// Buttons act as the touch begins, or as it ends inside them; the pressed look follows the
// finger; an action may remove its own button.
#include "engine/widgets/push_button.h"

#include <gtest/gtest.h>

#include "engine/input/touch_dispatcher.h"
#include "engine/widgets/fixed_width_measurer.h"

namespace lumenta {
namespace {

struct PushButtonTest : ::testing::Test {
    ErrorGuard guard;
    testing::FixedWidthMeasurer measurer;
    TouchDispatcher touches{guard};
    Group root;
    int presses = 0;

    // Adds a button of 100 x 20 centred at (50, 10), so it covers 0..100 by 0..20. The two greys
    // let a test tell the pressed look from the normal one.
    PushButton* button(PushButton::Trigger trigger) {
        PushButton::Look look;
        look.width = 100;
        look.height = 20;
        look.face = Color::grey(0.25F);
        look.pressed_face = Color::grey(0.5F);
        auto* b = root.add(std::make_unique<PushButton>(measurer, "go", "Go", look, trigger));
        b->x = 50;
        b->y = 10;
        b->on_press = [this](PushButton&) { ++presses; };
        return b;
    }
    void send(TouchPhase phase, float x, float y) {
        // The touch id is always 1, so each sequence must end before the next begins. The last
        // coordinate pair stays at the button's centre whatever x and y are.
        touches.dispatch(root, {1, phase, x, y, 50, 10}, nullptr, false);
    }
};

TEST_F(PushButtonTest, OnPressActsAsTheTouchBegins) {
    PushButton* b = button(PushButton::Trigger::kOnPress);
    EXPECT_EQ(b->label(), "Go");
    send(TouchPhase::kBegan, 50, 10);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(b->face().fill, Color::grey(0.5F));
    // Lifting the finger must not count a second press, but it does bring the normal face back.
    send(TouchPhase::kEnded, 50, 10);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(b->face().fill, Color::grey(0.25F));
}

TEST_F(PushButtonTest, OnReleaseActsOnlyWhenTheFingerLiftsInside) {
    PushButton* b = button(PushButton::Trigger::kOnRelease);
    send(TouchPhase::kBegan, 50, 10);
    // At x = 300 the finger is far beyond the right edge at 100. The button still gets the move
    // because it took the touch when it began.
    send(TouchPhase::kMoved, 300, 10);
    EXPECT_FALSE(b->pressed()) << "the look follows the finger out";
    send(TouchPhase::kEnded, 300, 10);
    EXPECT_EQ(presses, 0);

    send(TouchPhase::kBegan, 50, 10);
    send(TouchPhase::kMoved, 300, 10);
    // Coming back inside presses the button again, so leaving it for a while does not cancel the
    // touch.
    send(TouchPhase::kMoved, 60, 12);
    EXPECT_TRUE(b->pressed());
    send(TouchPhase::kEnded, 60, 12);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(b->face().fill, Color::grey(0.25F));

    // A disabled button leaves the count at the 1 reached above.
    b->set_enabled(false);
    send(TouchPhase::kBegan, 50, 10);
    send(TouchPhase::kEnded, 50, 10);
    EXPECT_EQ(presses, 1);
}

TEST_F(PushButtonTest, ADragThatBeganElsewhereLeavesTheButtonsLookAlone) {
    for (const auto trigger : {PushButton::Trigger::kOnPress, PushButton::Trigger::kOnRelease}) {
        SCOPED_TRACE(trigger == PushButton::Trigger::kOnPress ? "on press" : "on release");
        // Takes away the button of the previous round, which would otherwise lie in the same
        // place.
        root.clear();
        PushButton* b = button(trigger);
        // The touch begins where there is no button, so nothing takes it and the later moves
        // across the button don't belong to it.
        send(TouchPhase::kBegan, 300, 10);
        send(TouchPhase::kMoved, 50, 10);
        EXPECT_FALSE(b->pressed()) << "passing over it";
        send(TouchPhase::kMoved, 300, 10);
        send(TouchPhase::kMoved, 60, 12);
        send(TouchPhase::kEnded, 60, 12);
        EXPECT_FALSE(b->pressed());
        EXPECT_EQ(b->face().fill, Color::grey(0.25F));
        EXPECT_EQ(presses, 0);

        // Its own touch still works after that.
        send(TouchPhase::kBegan, 50, 10);
        send(TouchPhase::kEnded, 50, 10);
        EXPECT_EQ(presses, 1);
        EXPECT_FALSE(b->pressed());
        // Both rounds share the counter, and each expects to start from 0.
        presses = 0;
    }
}

TEST_F(PushButtonTest, AnActionMayRemoveItsButton) {
    PushButton* b = button(PushButton::Trigger::kOnPress);
    b->on_press = [this](PushButton& self) {
        ++presses;
        // The button leaves the tree in the middle of its own handler. The count goes up first, so
        // nothing here uses self after the removal.
        root.remove(&self);
    };
    send(TouchPhase::kBegan, 50, 10);
    // The touch ends after its taker has gone and must reach nothing.
    send(TouchPhase::kEnded, 50, 10);
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(root.children().empty());
}

}  // namespace
}  // namespace lumenta
