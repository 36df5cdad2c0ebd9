#pragma once

#include <optional>
#include <string>

#include "engine/app/engine.h"
#include "helpers/globals.h"

namespace lumenta {

// The app's entry script: colours the stage, hooks the system events and unhandled errors,
// shows the splash, starts the services on the application-start event, and moves to the menu
// exactly once, at the first of: the hub's "util" init/ready event, no network at start, or
// a 2000 ms timer.
class Startup final {
  public:
    static constexpr double kMenuTimeoutMs = 2000;
    static constexpr double kSplashTransitionMs = 400;

    // REQUIRES: both outlive the start-up.
    Startup(Globals& utils, Engine& engine);
    Startup(const Startup&) = delete;
    Startup& operator=(const Startup&) = delete;

    // The launch sequence; the hub is loaded already.
    void launch();

    // The move to the menu; does nothing after the first time.
    void changeMenu();
    bool menuChange() const { return menuChange_; }

    void onSystemEvent(const SystemEvent& event);
    void utilListerner(const AppEvent& event);
    void unhandledErrorListener(const std::string& message);

    // Makes the start go straight to `scene` (with `params`) once the services are started,
    // instead of the splash and the menu. For play and checks from the command line.
    void set_first_scene(std::string scene, SceneParams params);

  private:
    // Tells the player in a box that saves fail, or work again, once a scene past the splash
    // is up with no overlay over it and no change under way. Runs between the loop's steps.
    void tell_about_saving();

    Globals* utils_;
    Engine* engine_;
    bool menuChange_ = false;
    std::optional<std::string> first_scene_;
    SceneParams first_params_;
};

}  // namespace lumenta
