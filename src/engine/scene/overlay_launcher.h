#pragma once

#include <string>

#include "engine/display/node.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/scheduler.h"

namespace lumenta {

// How a parent scene opens overlays: modal, with the 400 ms fade, one at a time (showing one
// while another is up takes the other away at once). Cheap to make; holds references only.
class OverlayLauncher final {
  public:
    OverlayLauncher(SceneManager& scenes, Scheduler& scheduler)
        : scenes_(&scenes), scheduler_(&scheduler) {}

    // Shows the overlay `name` now.
    void show(const std::string& name, SceneParams params = {}) const;
    // Shows it 500 ms from now, once the overlay that is closing has faded out: the way to
    // open a further overlay from `overlayAction` or `cancelAction`. When `owner` is given and
    // is gone by then, nothing is shown.
    TimerId show_after_close(std::string name, SceneParams params = {},
                             NodeHandle owner = {}) const;

  private:
    SceneManager* scenes_;
    Scheduler* scheduler_;
};

}  // namespace lumenta
