#pragma once

#include <ostream>
#include <string>

#include "engine/app/system_events.h"
#include "engine/scene/scene_manager.h"
#include "helpers/scene_names.h"

namespace lumenta {

// How the app moves between scenes, the hardware back key, and the low-memory flag that
// decides whether a suspend ends the app.
class Navigation final {
  public:
    static constexpr double kChangeSceneFadeMs = 300;

    // `log` receives the console diagnostics (the low-memory line).
    Navigation(SceneManager& scenes, std::ostream& log) : scenes_(&scenes), log_(&log) {}

    // Goes to the scene `name` with a 300 ms fade, handing `params` to its show phases.
    // Nothing else: the scene left is kept as it is.
    void changeScene(const std::string& name, SceneParams params = {});

    // A key pressed down. The screen on top (the overlay, else the scene) may take any key but
    // "back" first. The back key, and an Escape that screen left, then work as follows.
    // With an overlay up it closes the overlay by its cancel
    // meaning (consumed). Otherwise, with a previous scene known, outside the splash and the
    // menu: goes straight to the previous scene (the menu when that was the splash; no effect,
    // no parameters) and returns true (consumed). Otherwise returns false and the platform's
    // default applies.
    bool onKeyEvent(const KeyEvent& event);

    // True once a low-memory warning came in this run.
    bool shouldCloseApp() const { return lowMemory_; }
    bool lowMemory() const { return lowMemory_; }

    // Logs "***** Memory:" with the warning's fields and sets the low-memory flag for good.
    void onMemoryWaring(const MemoryWarning& warning);

  private:
    SceneManager* scenes_;
    std::ostream* log_;
    bool lowMemory_ = false;
};

}  // namespace lumenta
