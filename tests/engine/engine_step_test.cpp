// The loop step that every backend runs, and painting only what changed.
#include <gtest/gtest.h>

#include <sstream>
#include <thread>
#include <vector>

#include "base/memory_file_system.h"
#include "engine/app/engine.h"
#include "engine/device/fake_device.h"
#include "engine/display/shapes.h"

namespace lumenta {
namespace {

// Steps an engine by hand with given times, a recording sound player, a fake device and a painter
// that counts its calls, so timing and painting can be checked without a window. Timers change the
// stage or ask for the exit while a step runs; painting follows only if something visible changed,
// and the painter's counters tell how often that was. The wake test covers the one call made from
// another thread.
class CountingPainter final : public Painter {
  public:
    void paint(const DrawList& list) override {
        ++frames;
        last_commands = list.commands.size();
    }
    int frames = 0;
    std::size_t last_commands = 0;
};

class EngineStepTest : public ::testing::Test {
  protected:
    FakeDevice device;
    RecordingSoundPlayer sound;
    FixedTextEngine text;
    MemoryFileSystem files;
    std::ostringstream log;
    AssetCatalog assets{files, "/res", log};
    // The services refer to the members above, so the engine has to be declared after them.
    Engine engine{EngineConfig{}, Engine::Services{device, sound, text, assets, log}};
};

TEST_F(EngineStepTest, TimersRunInOrderWithFinishedWorkDeliveredBetweenThem) {
    std::vector<std::string> seen;
    engine.add_pump([&] { seen.push_back("pump@" + std::to_string(engine.scheduler().now())); });
    engine.scheduler().after(30, [&] { seen.push_back("b"); });
    engine.scheduler().after(10, [&] { seen.push_back("a"); });
    engine.scheduler().after(80, [&] { seen.push_back("late"); });
    engine.step(50);
    // The pump runs once at the start and again after each timer, at 0, 10 and 30. The timer at 80
    // lies beyond the step's end of 50, where the clock stops.
    EXPECT_EQ(seen, (std::vector<std::string>{"pump@0.000000", "a", "pump@10.000000", "b",
                                              "pump@30.000000"}));
    EXPECT_DOUBLE_EQ(engine.scheduler().now(), 50);
}

TEST_F(EngineStepTest, AnExitRequestStopsTheDeliveryOfWork) {
    int pumps = 0;
    engine.add_pump([&] { ++pumps; });
    engine.scheduler().after(10, [&] { engine.request_exit(); });
    // This empty timer would give the pump another turn at 20 if the exit at 10 did not stop it.
    engine.scheduler().after(20, [] {});
    engine.step(100);
    EXPECT_EQ(pumps, 1) << "none after the exit request";
}

TEST_F(EngineStepTest, PaintsOnlyWhenSomethingVisibleChanged) {
    CountingPainter painter;
    auto* box = engine.stage().root().add(std::make_unique<Rectangle>(10, 10));
    box->fill = Color{1, 0, 0, 1};
    EXPECT_TRUE(engine.draw_if_changed(painter));
    EXPECT_FALSE(engine.draw_if_changed(painter));
    box->x = 5;
    EXPECT_TRUE(engine.draw_if_changed(painter));
    EXPECT_TRUE(engine.draw_if_changed(painter, true)) << "forced";
    auto* clipped = engine.stage().root().add(std::make_unique<Group>());
    EXPECT_TRUE(engine.draw_if_changed(painter)) << "a new child";
    clipped->clip = Rect{0, 0, 4, 4};
    EXPECT_TRUE(engine.draw_if_changed(painter)) << "a clip";
    // First drawing, move, forced drawing, new child and clip make five.
    EXPECT_EQ(painter.frames, 5);
    // The rectangle, and a push and a pop for the clip of the empty group.
    EXPECT_EQ(painter.last_commands, 3U);
}

TEST_F(EngineStepTest, AFrameStepsThenPaintsUnlessNothingIsShownOrTheGameIsEnding) {
    CountingPainter painter;
    auto* box = engine.stage().root().add(std::make_unique<Rectangle>(10, 10));
    box->fill = Color{1, 0, 0, 1};
    engine.scheduler().after(20, [&] { box->x = 3; });
    EXPECT_FALSE(engine.frame(10, nullptr)) << "a minimised window paints nothing";
    // The frame without a painter did not use up the change, so the first real one still paints.
    EXPECT_TRUE(engine.frame(15, &painter));
    EXPECT_FALSE(engine.frame(18, &painter)) << "nothing changed";
    EXPECT_TRUE(engine.frame(25, &painter)) << "the timer moved the box";
    // Set at 25, this timer is due at 35, inside the frame at 40. The box moves, yet the exit
    // request holds the painting back.
    engine.scheduler().after(10, [&] {
        box->x = 9;
        engine.request_exit();
    });
    EXPECT_FALSE(engine.frame(40, &painter)) << "no painting once the game asked to exit";
    EXPECT_EQ(painter.frames, 2);
}

TEST_F(EngineStepTest, WakeReachesTheBackendsWakerFromAnyThreadAndNothingWithoutOne) {
    engine.wake();  // no backend listens: nothing happens
    int woken = 0;
    engine.set_waker([&] { ++woken; });
    std::thread other([&] { engine.wake(); });
    // Joining first puts the increment before the read below, so a plain int is enough.
    other.join();
    EXPECT_EQ(woken, 1);
    engine.set_waker({});
    engine.wake();
    EXPECT_EQ(woken, 1);
}

}  // namespace
}  // namespace lumenta
