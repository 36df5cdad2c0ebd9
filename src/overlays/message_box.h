#pragma once

#include "engine/scene/overlay_scene.h"
#include "overlays/dialog_kit.h"
#include "overlays/message_box_params.h"

namespace lumenta {

// The message box: `levelEnd` for every message, and `defaultv2`, the same box with a row of
// icon buttons on its bottom edge (the level-complete box). It reads MessageBoxParams (other
// or no parameters give the defaults) and lays itself out by MessageBoxLayout: a header, a
// wrapped body that makes the box grow when it is long, and up to two buttons. The cancel
// button ("cancelMessage") calls the parent's `cancelAction` when a `cancelActionId` was
// given; the action button and every icon button call `overlayAction` with their id.
class MessageBox final : public OverlayScene {
  public:
    enum class Variant { kLevelEnd, kDefaultV2 };

    MessageBox(Globals& utils, const ScreenContext& screen, Variant variant);

    // Enter or Space presses the box's main button: the action button, else the last icon
    // button (the level-complete box's play), else the cancel button.
    bool key(const KeyEvent& event) override;

  protected:
    void build(Group& view, const SceneParams& params) override;
    nlohmann::json params_json() const override;
    void extra_state(nlohmann::json& state) const override;
    // The cancel button's meaning; a box without one (the level-complete box) goes "home" when
    // it offers that, else it just closes.
    void cancel_by_back() override;

  private:
    DialogKit kit_;
    Variant variant_;
    MessageBoxParams params_;
    bool grown_ = false;
};

}  // namespace lumenta
