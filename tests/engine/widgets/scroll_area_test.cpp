// The scrolling area: dragging, rows shown only while wholly inside, the spring back from
// past either end, and a glide after a quick flick that stops at the end.
#include "engine/widgets/scroll_area.h"

#include <gtest/gtest.h>

#include "engine/input/touch_dispatcher.h"

namespace lumenta {
namespace {

struct ScrollAreaTest : ::testing::Test {
    ErrorGuard guard;
    Scheduler clock{guard};
    TouchDispatcher touches{guard};
    Group root;
    ScrollArea* area = nullptr;
    std::vector<Rectangle*> rows;
    std::int64_t touch_id = 1;

    // A 100 x 100 area at (0, 0) with five rows 40 high: 200 of content, 100 to scroll.
    void SetUp() override {
        area =
            root.add(std::make_unique<ScrollArea>(clock, ScrollArea::Options{100, 100, 0, 0, {}}));
        for (int i = 0; i < 5; ++i) {
            auto* r = area->content().add(std::make_unique<Rectangle>(100, 40));
            r->anchor_x = r->anchor_y = 0;
            r->y = 40.0F * static_cast<float>(i);
            rows.push_back(r);
        }
        area->refresh();
    }
    // A drag from y0 to y1 over `ms`, in steps of a frame.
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

TEST_F(ScrollAreaTest, DragScrollsAndShowsTheRowsWhollyInside) {
    EXPECT_EQ(area->max_scroll(), 100);
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, false, false, false}));
    drag(90, 50, 1000);  // slowly: no glide
    wait(1000);
    EXPECT_FLOAT_EQ(area->scroll_y(), 40);
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, true, false, false}));
    area->scroll_to(500);
    EXPECT_EQ(area->scroll_y(), 100);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, true, true}));
}

TEST_F(ScrollAreaTest, PulledPastAnEndItSpringsBack) {
    drag(10, 60, 500);
    EXPECT_LT(area->scroll_y(), 0) << "follows the pull, with resistance";
    EXPECT_GT(area->scroll_y(), -50);
    wait(ScrollArea::kSpringMs + Scheduler::kFrameMs);
    EXPECT_FLOAT_EQ(area->scroll_y(), 0);
    EXPECT_FALSE(clock.animating());

    area->scroll_to(100);
    drag(90, 20, 500);
    EXPECT_GT(area->scroll_y(), 100);
    wait(ScrollArea::kSpringMs + Scheduler::kFrameMs);
    EXPECT_FLOAT_EQ(area->scroll_y(), 100);
}

TEST_F(ScrollAreaTest, FlickGlidesOnAndStopsAtTheEnd) {
    drag(60, 40, 100);
    const float released = area->scroll_y();
    wait(200);
    EXPECT_GT(area->scroll_y(), released + 5) << "glides on after the finger lifted";
    wait(5000);
    EXPECT_LE(area->scroll_y(), 100);
    EXPECT_FALSE(clock.animating());
}

}  // namespace
}  // namespace lumenta
