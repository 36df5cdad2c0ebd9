#pragma once

#include <any>
#include <optional>
#include <string>

namespace lumenta {

// Extra data an overlay may hand over with an action (the settings overlay hands the row that
// was touched, as its own type); empty for every other overlay.
using OverlayEntry = std::any;

// What a scene offers the overlays shown over it. An overlay takes the scene below it as its
// parent when it is shown and calls it while it fades out; all calls run on the event thread.
class OverlayParent {
  public:
    virtual ~OverlayParent() = default;

    // A button other than the cancel button was touched; `id` is the button's id. `subId` and
    // `entry` come only from the settings overlay. The overlay is already fading out; showing
    // a further overlay from here should wait (see OverlayLauncher::show_after_close).
    virtual void overlayAction(const std::string& id, const std::optional<std::string>& subId,
                               const OverlayEntry& entry) = 0;
    // The cancel button was touched and the overlay was shown with this cancel action id.
    virtual void cancelAction(const std::string& cancelActionId) = 0;
    // The overlay has finished hiding (the contact form: has started hiding).
    virtual void removeOverlayBackground() = 0;
};

}  // namespace lumenta
