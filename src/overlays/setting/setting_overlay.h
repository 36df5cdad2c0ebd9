#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/display/shapes.h"
#include "engine/scene/overlay_scene.h"
#include "helpers/globals.h"
#include "overlays/dialog_kit.h"
#include "overlays/setting/setting_params.h"
#include "overlays/settings_panel.h"

namespace lumenta {

// The settings overlay `setting`: a list of settings rows (SettingParams) in a white panel.
// Switch rows toggle their saved key between 1 and 0 at once and redraw, so rows whose
// visibility depends on the key come and go, and a switch just turned on shows its warning.
// Category and re-direct rows hand over to the parent, which shows the next overlay:
// - a category row: `overlayAction(name, none, SettingsSubList{its rows, its title, the pages
//   above it})`;
// - a re-direct row: `overlayAction("settings", its position from 1, the SettingsRow)`;
// - the bottom button: `overlayAction("settings")`;
// - a sub-page's back arrow ("settingsBack"), and the back key there:
//   `overlayAction("settingsBack", none, SettingsSubList{the page above})`.
// A sub-page shows its title at the top of the panel, with the back arrow on its left.
class SettingOverlay final : public OverlayScene {
  public:
    static constexpr const char* kName = "setting";
    // The action of the bottom button and of re-direct rows.
    static constexpr const char* kSettingsAction = "settings";
    static constexpr const char* kIcon = "setting2";
    // The action and id of a sub-page's back arrow.
    static constexpr const char* kBackAction = "settingsBack";
    // From the box's top edge to the title's centre.
    static constexpr float kTitleY = 38;
    static constexpr float kTitleSize = 15;
    static constexpr float kBackSize = 24;

    static constexpr float kFirstRowTop = 60;
    static constexpr float kRowStep = 40;
    static constexpr float kRowHeight = 20;
    static constexpr float kLabelInset = 5;
    static constexpr float kLabelSize = 12;
    static constexpr float kSwitchSize = 24;
    // From the row's left edge to the switch's centre.
    static constexpr float kSwitchCentre = 180;
    static constexpr float kWarningSize = 10;
    // From where the next row would have gone to the warning's centre.
    static constexpr float kWarningDrop = 40;
    static constexpr Color kLinkRowColor = Color::grey(0.4F);

    SettingOverlay(Globals& utils, const ScreenContext& screen);

  protected:
    void build(Group& view, const SceneParams& params) override;
    nlohmann::json params_json() const override;
    // "rows": the drawn rows in order, {name, kind, label, y, and for switches "on"};
    // "hidden": the names of rows hidden by their rules; "warning": the text shown or null.
    void extra_state(nlohmann::json& state) const override;
    // On a sub-page as its back arrow, else as its close button.
    void cancel_by_back() override;
    // A warning shown stays through a relayout.
    void keep_for_rebuild() override { kept_warning_ = warning_key_; }
    void restore_after_rebuild() override { draw(kept_warning_); }

  private:
    struct DrawnRow {
        const SettingsRow* row;
        float top;
        std::optional<bool> on;
    };

    // Draws everything anew; `warning` is the text key of the warning to show, if any.
    void draw(const std::optional<std::string>& warning);
    void draw_row(Group& layer, const SettingsRow& row, std::size_t index, const Rect& box,
                  float top);
    void touch_row(const SettingsRow& row, std::size_t index);
    void draw_title(Group& layer, const Rect& box);
    void go_back();
    std::optional<SavedValue> saved(std::string_view key) const;

    Globals* utils_;
    DialogKit kit_;
    SettingsPanel panel_;
    SettingParams params_;
    Group* view_ = nullptr;
    NodeHandle drawing_;
    std::vector<DrawnRow> drawn_;
    std::vector<std::string> hidden_;
    std::optional<std::string> warning_text_;
    // The text key of the warning shown, and the one a relayout keeps.
    std::optional<std::string> warning_key_;
    std::optional<std::string> kept_warning_;
};

}  // namespace lumenta
