// Scene phases, kept scenes, the previous-scene record and overlays.
#include "engine/scene/scene_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/display/stage.h"

namespace lumenta {
namespace {

// Logs every phase it goes through as "name:phase".
class LoggingScene final : public Scene {
  public:
    // The pointer to the log is kept for the scene's whole life, so the vector must outlive the
    // manager that owns the scenes: destroy() still writes to it.
    explicit LoggingScene(std::vector<std::string>& log) : log_(&log) {}
    void create(Group&, const SceneParams& p) override { note("create", p); }
    void show(ScenePhase ph, const SceneParams& p) override {
        note(std::string("show.") + to_string(ph), p);
    }
    void hide(ScenePhase ph) override { note(std::string("hide.") + to_string(ph), {}); }
    void destroy() override { note("destroy", {}); }
    void relayout() override { note("relayout", {}); }

  private:
    // The pointer form of any_cast gives null for empty parameters or for another type, where the
    // reference form would throw. So a scene shown with 5 logs "b:show.will(5)", while hide,
    // destroy and relayout pass {} and log the bare name and phase.
    void note(const std::string& what, const SceneParams& p) {
        std::string entry = scene_name() + ":" + what;
        if (const auto* v = std::any_cast<int>(&p)) entry += "(" + std::to_string(*v) + ")";
        log_->push_back(entry);
    }
    std::vector<std::string>* log_;
};

// Members are built from top to bottom and destroyed in reverse, so guard must stand before clock,
// and clock and stage before scenes, which takes references to them. Time is virtual: fades and
// timers move when a test calls advance_to.
struct SceneManagerTest : ::testing::Test {
    std::vector<std::string> log;  // first: the scenes still log while they are destroyed
    ErrorGuard guard;
    Scheduler clock{guard};
    Stage stage;
    SceneManager scenes{clock, guard, stage.scene_layer(), stage.overlay_layer()};
    // Counts calls of the factories, which is how the tests tell a kept scene from a newly made
    // one.
    int created = 0;

    void SetUp() override {
        // "box" is registered just like the scenes; it becomes an overlay through show_overlay,
        // not through its registration.
        for (const char* name : {"a", "b", "box"}) {
            scenes.register_scene(name, [this] {
                ++created;
                return std::make_unique<LoggingScene>(log);
            });
        }
    }
};

TEST_F(SceneManagerTest, AFadedChangeRunsThePhasesInOrderAndHandsOnTheParameters) {
    scenes.goto_scene("a", SceneEffect::none());
    log.clear();
    // The new scene is created before the old one is told to hide, and both "will" phases run
    // within this call. The "did" phases need the clock.
    scenes.goto_scene("b", SceneEffect::fade(300), 5);
    EXPECT_EQ(log, (std::vector<std::string>{"b:create(5)", "a:hide.will", "b:show.will(5)"}));
    EXPECT_TRUE(scenes.transitioning());
    // Frames are 33.3 ms apart, so 340 lies past the one at 333.3, the first that is clearly later
    // than the 300 ms of the fade.
    clock.advance_to(340);  // fades end on the first frame after their time
    EXPECT_EQ(log, (std::vector<std::string>{"b:create(5)", "a:hide.will", "b:show.will(5)",
                                             "a:hide.did", "b:show.did(5)"}));
    EXPECT_FALSE(scenes.transitioning());
    EXPECT_FALSE(scenes.scene("a")->view()->visible);
    EXPECT_EQ(scenes.previous(), "a");
}

TEST_F(SceneManagerTest, ScenesAreCreatedOnceAndKept) {
    scenes.goto_scene("a", SceneEffect::none());
    scenes.goto_scene("b", SceneEffect::none());
    scenes.goto_scene("a", SceneEffect::none(), 2);
    // Three changes but two factory calls: the second visit to "a" reuses the kept scene. Its new
    // parameter 2 reaches it through show, since create does not run again.
    EXPECT_EQ(created, 2);
    EXPECT_EQ(scenes.previous(), "b");
    EXPECT_EQ(log.back(), "a:show.did(2)");
    scenes.goto_scene("nowhere", SceneEffect::none());
    EXPECT_EQ(scenes.current_name(), "a") << "an unknown scene changes nothing";
}

TEST_F(SceneManagerTest, AnOverlayLivesFromItsShowingToTheEndOfItsFade) {
    scenes.goto_scene("a", SceneEffect::none());
    log.clear();
    scenes.show_overlay("box", 9, true, 400);
    EXPECT_EQ(scenes.overlay_name(), "box");
    EXPECT_EQ(scenes.overlay_parent(), scenes.scene("a"));
    EXPECT_TRUE(scenes.overlay_modal());
    // The fade out starts at 400 and takes 400 ms, so 799 and 800 stand on either side of its end:
    // the overlay must be there at the first and gone at the second.
    clock.advance_to(400);
    scenes.hide_overlay(400);
    clock.advance_to(799);
    EXPECT_NE(scenes.overlay(), nullptr) << "still fading out";
    clock.advance_to(800);
    EXPECT_EQ(scenes.overlay(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"box:create(9)", "box:show.will(9)", "box:show.did(9)",
                                             "box:hide.will", "box:hide.did", "box:destroy"}));
    // The overlay's view has to leave the layer together with the scene, or dead views would pile
    // up in the stage.
    EXPECT_TRUE(stage.overlay_layer().children().empty());
    scenes.show_overlay("box", 1, true, 400);
    // The three are "a" and two boxes. Unlike a scene, an overlay is destroyed when it ends, so
    // its factory runs again.
    EXPECT_EQ(created, 3) << "each showing makes a new overlay";
}

TEST_F(SceneManagerTest, ASecondOverlayReplacesTheFirstAtOnce) {
    scenes.goto_scene("a", SceneEffect::none());
    scenes.show_overlay("box", 1, true, 400);
    log.clear();
    scenes.show_overlay("box", 2, false, 400);
    // The clock does not move here, so the first box goes through both hide phases and destroy
    // without waiting for a fade. All of that comes before the second is created. The second has
    // no "show.did" yet because its own 400 ms fade is still running.
    EXPECT_EQ(log, (std::vector<std::string>{"box:hide.will", "box:hide.did", "box:destroy",
                                             "box:create(2)", "box:show.will(2)"}));
    EXPECT_EQ(stage.overlay_layer().children().size(), 1U);
    EXPECT_FALSE(scenes.overlay_modal());
}

TEST_F(SceneManagerTest, ALeftSceneTakesNeitherItsOverlayNorItsDelayedStepsAlong) {
    scenes.goto_scene("a", SceneEffect::none());
    scenes.show_overlay("box", 1, true, 400);
    int fired = 0;
    // The view can still be used after the change to "b", because a scene that is left is kept.
    Group* a_view = scenes.scene("a")->view();
    // The three timers add 1, 10 and 100, so the sum tells which of them ran. 110 means that the
    // ownerless one and the one owned by another group fired, and the one owned by the view of "a"
    // did not.
    clock.after(
        500, [&] { ++fired; }, a_view->handle());
    clock.after(500, [&] { fired += 10; });  // no owner: not the scene's
    Group other;
    clock.after(
        500, [&] { fired += 100; }, other.handle());
    log.clear();
    scenes.goto_scene("b", SceneEffect::fade(300));
    EXPECT_EQ(scenes.overlay(), nullptr) << "ended at once";
    const auto at = [&](const char* entry) { return std::find(log.begin(), log.end(), entry); };
    EXPECT_LT(at("box:destroy"), at("a:hide.will")) << "before the scene below hides";
    EXPECT_TRUE(stage.overlay_layer().children().empty());
    clock.advance_to(1000);
    EXPECT_EQ(fired, 110) << "only the left scene's own step is dropped";

    // An overlay already fading out (its action changed the scene) ends by its fade.
    scenes.show_overlay("box", 2, true, 400);
    // From 1000 to 1400 the 400 ms fade in runs its time. The fade out then starts at 1400 and is
    // due at 1800, so right after the scene change the overlay must still exist, and at 1900 it
    // must be gone.
    clock.advance_to(1400);
    scenes.hide_overlay(400);
    scenes.goto_scene("a", SceneEffect::fade(300));
    EXPECT_NE(scenes.overlay(), nullptr);
    clock.advance_to(1900);
    EXPECT_EQ(scenes.overlay(), nullptr);
}

TEST_F(SceneManagerTest, ANewScreenSizeLaysOutTheSceneAndTheOverlayNowAndKeptScenesWhenShown) {
    scenes.goto_scene("a", SceneEffect::none());
    scenes.goto_scene("b", SceneEffect::none());
    scenes.show_overlay("box", {}, true, 0);
    clock.advance_to(40);
    log.clear();
    // The scene below is laid out before the overlay. "a" is kept but out of sight, so it logs
    // nothing yet.
    scenes.relayout();
    EXPECT_EQ(log, (std::vector<std::string>{"b:relayout", "box:relayout"}));

    // An overlay on its way out keeps its look; the scene below does not wait for it.
    log.clear();
    scenes.hide_overlay(400);
    scenes.relayout();
    EXPECT_EQ(std::count(log.begin(), log.end(), "box:relayout"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "b:relayout"), 1);
    // The fade out began at 40 and is due at 440, so at 500 the overlay is gone and takes no part
    // in what follows.
    clock.advance_to(500);

    // "a" was out of sight: laid out just before it shows, once, however often the size changed.
    scenes.relayout();
    log.clear();
    scenes.goto_scene("a", SceneEffect::none());
    // "a" missed three size changes and is laid out once. That happens between "b:hide.will" and
    // "a:show.will", so its show phases already find the new layout.
    EXPECT_EQ(log, (std::vector<std::string>{"b:hide.will", "a:relayout", "a:show.will",
                                             "b:hide.did", "a:show.did"}));
    log.clear();
    scenes.goto_scene("b", SceneEffect::none());
    EXPECT_EQ(std::count(log.begin(), log.end(), "b:relayout"), 0) << "b was current then";
}

}  // namespace
}  // namespace lumenta
