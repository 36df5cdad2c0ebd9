// Hit testing from the top, per-touch focus and modal blocking.
#include "engine/input/touch_dispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/group.h"
#include "engine/display/shapes.h"

namespace lumenta {
namespace {

struct TouchTest : ::testing::Test {
    ErrorGuard guard;
    // Built with the guard, so the guard has to be declared first.
    TouchDispatcher touches{guard};
    Group root;
    std::vector<std::string> log;

    // A 100 x 100 square centred at (cx, cy) that logs its touches and takes them or not.
    Rectangle* square(Group& parent, const std::string& name, float cx, float cy, bool takes) {
        auto* r = parent.add(std::make_unique<Rectangle>(100, 100));
        r->x = cx;
        r->y = cy;
        // The name and the answer are captured by value because the handler outlives this call.
        // Logging comes before the answer, so a square that declines still shows up in the log.
        r->on_touch = [this, name, takes](Node&, const TouchEvent& e) {
            log.push_back(name + ":" + to_string(e.phase));
            return takes;
        };
        return r;
    }
    // Gives the same point for both coordinate pairs of the event and returns whether the touch
    // was taken.
    bool send(TouchPhase phase, float x, float y, std::int64_t id = 1, Group* modal = nullptr) {
        return touches.dispatch(root, {id, phase, x, y, x, y}, modal, false);
    }
};

TEST_F(TouchTest, TheTopmostTakerGetsTheTouchAndThoseBelowOnlyWhenItDeclines) {
    square(root, "bottom", 50, 50, true);
    // Children added later lie on top, so this square is asked first.
    square(root, "top", 50, 50, false);
    EXPECT_TRUE(send(TouchPhase::kBegan, 50, 50));
    EXPECT_EQ(log, (std::vector<std::string>{"top:began", "bottom:began"}));
}

TEST_F(TouchTest, EdgesCountAsInsideAndHiddenOrTransparentObjectsAreSkipped) {
    square(root, "base", 50, 50, true);
    auto* hidden = square(root, "hidden", 50, 50, true);
    hidden->visible = false;
    auto* clear = square(root, "clear", 50, 50, true);
    clear->alpha = 0;
    EXPECT_TRUE(send(TouchPhase::kBegan, 100, 100));  // the bottom-right corner
    EXPECT_EQ(log, (std::vector<std::string>{"base:began"}));
    log.clear();
    // Makes a fully transparent object touchable again.
    clear->hit_test_transparent = true;
    // A new id is needed, since touch 1 has not ended and still belongs to "base".
    EXPECT_TRUE(send(TouchPhase::kBegan, 0, 0, 2));
    EXPECT_EQ(log, (std::vector<std::string>{"clear:began"}));
}

TEST_F(TouchTest, TheTakerKeepsItsTouchWhereverTheFingerGoesAndEachFingerHasItsOwn) {
    square(root, "left", 50, 50, true);
    square(root, "right", 250, 50, true);
    send(TouchPhase::kBegan, 50, 50, 1);
    send(TouchPhase::kBegan, 250, 50, 2);
    send(TouchPhase::kMoved, 250, 50, 1);  // finger 1 over the right square
    send(TouchPhase::kEnded, 50, 50, 2);   // finger 2 lifted over the left one
    // This point lies outside both squares, yet "left" must still hear the end of its touch.
    send(TouchPhase::kEnded, 300, 300, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"left:began", "right:began", "left:moved",
                                             "right:ended", "left:ended"}));
    // The end of a touch gives up its focus, so the id is free for a new touch.
    EXPECT_FALSE(touches.has_focus(1));
    EXPECT_FALSE(touches.has_focus(2));
}

TEST_F(TouchTest, AFocusedObjectRemovedMidTouchIsNotReachedAgain) {
    auto* doomed = square(root, "doomed", 50, 50, true);
    send(TouchPhase::kBegan, 50, 50);
    // Nobody tells the dispatcher about the removal, so it has to find out for itself that the
    // taker is gone before it delivers the next phase.
    doomed->remove_self();
    send(TouchPhase::kMoved, 50, 50);
    send(TouchPhase::kEnded, 50, 50);
    EXPECT_EQ(log, (std::vector<std::string>{"doomed:began"}));
}

TEST_F(TouchTest, AModalLayerTakesEveryTouchAndNothingBelowItHearsOne) {
    square(root, "scene", 50, 50, true);
    auto* overlay = root.add(std::make_unique<Group>());
    square(*overlay, "button", 250, 250, true);
    // The touch counts as taken although no object logs it. The point is over "scene", which would
    // have answered without the modal group.
    EXPECT_TRUE(send(TouchPhase::kBegan, 50, 50, 1, overlay)) << "swallowed";
    EXPECT_TRUE(send(TouchPhase::kBegan, 250, 250, 2, overlay));
    EXPECT_EQ(log, (std::vector<std::string>{"button:began"}));
}

TEST_F(TouchTest, NothingIsDeliveredWhileBlocked) {
    square(root, "scene", 50, 50, true);
    // Unlike a touch swallowed by a modal layer, a blocked one is reported as not taken.
    EXPECT_FALSE(touches.dispatch(root, {1, TouchPhase::kBegan, 50, 50, 50, 50}, nullptr, true));
    EXPECT_TRUE(log.empty());
}

TEST_F(TouchTest, HitTestingFollowsGroupOffsetsAndScale) {
    auto* g = root.add(std::make_unique<Group>());
    g->x = 100;
    g->y = 100;
    g->scale_x = g->scale_y = 0.5F;
    square(*g, "inner", 0, 0, true);  // spans 75..125 in content units
    // At full size the square would span 50..150 and 60 would hit it, so this miss proves the
    // scale. The hit at 124 proves the offset, as without it the square would lie around 0.
    EXPECT_FALSE(send(TouchPhase::kBegan, 60, 60, 1));
    EXPECT_TRUE(send(TouchPhase::kBegan, 124, 124, 2));
    EXPECT_EQ(log, (std::vector<std::string>{"inner:began"}));
}

}  // namespace
}  // namespace lumenta
