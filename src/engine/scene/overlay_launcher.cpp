/*
 * Passes overlay requests to the scene manager, at once or from a scheduler timer, as modal and
 * with the shared fade time.
 */
#include "engine/scene/overlay_launcher.h"

#include "engine/scene/overlay_timing.h"

namespace lumenta {

void OverlayLauncher::show(const std::string& name, SceneParams params) const {
    scenes_->show_overlay(name, std::move(params), true, overlay_timing::kFadeMs);
}

TimerId OverlayLauncher::show_after_close(std::string name, SceneParams params,
                                          NodeHandle owner) const {
    // Captures the manager pointer, not `this`, so the launcher may be gone when the timer fires.
    return scheduler_->after(
        overlay_timing::kFollowUpDelayMs,
        [scenes = scenes_, name = std::move(name), params = std::move(params)] {
            scenes->show_overlay(name, params, true, overlay_timing::kFadeMs);
        },
        std::move(owner));
}

}  // namespace lumenta
