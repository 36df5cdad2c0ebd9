// The scroll view: dragging, rows hidden while wholly outside the viewport, and the spring
// back from past either end.
#include "engine/widgets/scroll_view.h"

#include <gtest/gtest.h>

#include "engine/input/touch_dispatcher.h"

namespace lumenta {
namespace {

struct ScrollViewTest : ::testing::Test {
    ErrorGuard guard;
    Scheduler clock{guard};
    TouchDispatcher touches{guard};
    Group root;
    ScrollView* view = nullptr;
    std::vector<Rectangle*> rows;
    std::int64_t touch_id = 1;

    // A 100 x 100 viewport at (0, 0) with five rows 40 high: 200 of content, 100 to scroll.
    void SetUp() override {
        view = root.add(std::make_unique<ScrollView>(clock, 100, 100));
        for (int i = 0; i < 5; ++i) {
            auto* r = view->content().add(std::make_unique<Rectangle>(100, 40));
            r->anchor_x = r->anchor_y = 0;
            r->y = 40.0F * static_cast<float>(i);
            rows.push_back(r);
        }
        view->content_changed();
    }
    // A drag from y0 to y1 over `ms`, one step a frame.
    void drag(float y0, float y1, double ms) {
        send(TouchPhase::kBegan, y0);
        const int steps = std::max(1, static_cast<int>(ms / Scheduler::kFrameMs));
        for (int i = 1; i <= steps; ++i) {
            clock.advance_to(clock.now() + ms / steps);
            send(TouchPhase::kMoved,
                 y0 + (y1 - y0) * static_cast<float>(i) / static_cast<float>(steps));
        }
        send(TouchPhase::kEnded, y1);
        ++touch_id;
    }
    void send(TouchPhase phase, float y) {
        touches.dispatch(root, {touch_id, phase, 50, y, 50, 0}, nullptr, false);
    }
    std::vector<bool> shown() const {
        std::vector<bool> out;
        for (const Rectangle* r : rows) out.push_back(r->visible);
        return out;
    }
    void wait(double ms) { clock.advance_to(clock.now() + ms); }
};

TEST_F(ScrollViewTest, DragScrollsAndHidesTheRowsWhollyOutside) {
    EXPECT_EQ(view->max_scroll(), 100);
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true, false, false}));
    drag(90, 30, 500);
    wait(500);
    EXPECT_FLOAT_EQ(view->scroll(), 60);
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, true, true, false}));
    view->scroll_to(500);
    EXPECT_EQ(view->scroll(), 100);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true, true, true}));
    // A drag that begins outside the viewport is not the view's.
    drag(150, 50, 300);
    EXPECT_EQ(view->scroll(), 100);
}

TEST_F(ScrollViewTest, PulledPastAnEndItSpringsBack) {
    drag(10, 60, 500);
    EXPECT_LT(view->scroll(), 0) << "follows the pull, with resistance";
    EXPECT_GT(view->scroll(), -50);
    EXPECT_TRUE(view->moving());
    wait(ScrollView::kSpringMs + Scheduler::kFrameMs);
    EXPECT_FLOAT_EQ(view->scroll(), 0);
    EXPECT_FALSE(view->moving());
    EXPECT_FALSE(clock.animating());

    view->scroll_to(100);
    drag(90, 20, 500);
    EXPECT_GT(view->scroll(), 100);
    wait(ScrollView::kSpringMs + Scheduler::kFrameMs);
    EXPECT_FLOAT_EQ(view->scroll(), 100);
}

}  // namespace
}  // namespace lumenta
