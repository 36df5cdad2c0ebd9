#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/subscription.h"
#include "engine/scene/overlay_scene.h"
#include "helpers/globals.h"
#include "overlays/dialog_kit.h"
#include "overlays/settings_panel.h"
#include "overlays/themes/chooser_row.h"
#include "overlays/themes/themes_params.h"

namespace lumenta {

// Where the themes overlay gets the player's own inventory: a request to the backend, and the
// account's inventory once it is known. Either may be empty (no backend): the background list
// then stays as the parameters gave it.
struct InventorySource {
    std::function<void()> request_inventory;
    std::function<std::optional<std::vector<InventoryItem>>()> account_inventory;
};

// The themes overlay `themes`: a chooser in a white panel (ThemesParams). Each touch of a
// choice saves it at once and redraws the list: a keyed table writes `gridItemAction` = the
// key, the background list calls `updateBackgroundImageSheet`. While it is up it listens to the
// hub's "util" events; each one that comes while the account's inventory is known replaces the
// background list with it. Its bottom button calls `overlayAction(gridItemAction)`.
class ThemesOverlay final : public OverlayScene {
  public:
    static constexpr const char* kName = "themes";

    ThemesOverlay(Globals& utils, const ScreenContext& screen, InventorySource inventory);

    void show(ScenePhase phase, const SceneParams& params) override;

  protected:
    void build(Group& view, const SceneParams& params) override;
    nlohmann::json params_json() const override;
    // "renderer": "choices" or "backgrounds"; "rows": what ChooserRow says of each row;
    // "scroll": how far the background list is scrolled (background list only).
    void extra_state(nlohmann::json& state) const override;
    // As its close button.
    void cancel_by_back() override { close_with_action(params_.gridItemAction); }
    // The background list stays scrolled where it was through a relayout.
    void keep_for_rebuild() override { kept_scroll_ = list_scroll(); }
    void restore_after_rebuild() override { draw_list(kept_scroll_); }

  private:
    // Draws the list anew, the background list scrolled to `scroll`.
    void draw_list(float scroll);
    void choose(const std::string& key);
    std::string chosen_key() const;
    float list_scroll() const;

    Globals* utils_;
    InventorySource inventory_;
    DialogKit kit_;
    SettingsPanel panel_;
    ThemesParams params_;
    Rect box_{};
    Group* list_holder_ = nullptr;
    NodeHandle list_;
    NodeHandle area_;
    std::vector<ChooserRow> rows_;
    float kept_scroll_ = 0;
    Subscription util_events_;
};

}  // namespace lumenta
