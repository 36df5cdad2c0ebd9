#pragma once

#include "engine/scene/overlay_scene.h"
#include "overlays/dialog_kit.h"
#include "overlays/message_box_params.h"

namespace lumenta {

// The privacy box `privacy`: a box of the message box's width and centre, 315 high, that never
// grows; the "security" icon on its top edge, the header (PrivacyParams) and the body, left-
// aligned and wrapped; a body too long for the box is set smaller, down to size 10, and then
// runs past the bottom edge. Its one button, "ok", id
// "cancelMessage", only closes it: the parent hears nothing but `removeOverlayBackground`.
class PrivacyBox final : public OverlayScene {
  public:
    static constexpr float kBoxHeight = 315;

    PrivacyBox(Globals& utils, const ScreenContext& screen)
        : OverlayScene(screen.scenes), kit_(utils, screen) {}

  protected:
    void build(Group& view, const SceneParams& params) override;
    nlohmann::json params_json() const override;

  private:
    DialogKit kit_;
    PrivacyParams params_;
};

}  // namespace lumenta
