#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/app/screen_context.h"
#include "engine/scene/overlay_launcher.h"
#include "engine/scene/overlay_parent.h"
#include "engine/scene/scene.h"
#include "game/game_type.h"
#include "helpers/globals.h"
#include "helpers/settings_row.h"
#include "overlays/setting/setting_params.h"
#include "shell/menu/daily_challenge_offer.h"
#include "shell/menu/main_group.h"
#include "shell/menu/menu_layout.h"
#include "shell/menu/top_row.h"

namespace lumenta {

// The main menu `menu`, the app's home: the top row (leaderboard, settings, privacy, help), the
// logo and the buttons of the layout the saved "originalMenu" chooses, the daily challenge,
// and the answers to its overlays' actions. Created once and kept for the run: the daily
// challenge it holds is the run's.
//
// The menu "moves to itself" after a setting changed: it fades out, builds its main group anew
// from the saved settings and fades in again, as a scene change to itself would.
class MenuScene final : public Scene, public OverlayParent {
  public:
    // Half of the move to itself: the fade out, then the fade in.
    static constexpr double kReloadHalfMs = 150;

    MenuScene(Globals& utils, const ScreenContext& context);

    void create(Group& view, const SceneParams& params) override;
    void show(ScenePhase phase, const SceneParams& params) override;
    void hide(ScenePhase phase) override;
    // The background, the top row and the main group built anew, centred on the new screen.
    void relayout() override;
    // {"layout": "play" | "languageGrid", "gameLanguage", "uiLanguage", "logo": {text, color,
    //  x, y, width, height}, "buttons": [{id, label, color, gameTypeId?, starNumber?, x, y,
    //  width, height}], "topRow": [{id, frame}], "background": bool, "backgroundTint": colour or
    //  null, "dailyChallenge": {index,
    //  stars, description} or null, "dailyDone": today's challenge is finished (its button
    //  carries the mark), "builds": how often the main group was built}.
    nlohmann::json dump_state() const override;

    void overlayAction(const std::string& id, const std::optional<std::string>& subId,
                       const OverlayEntry& entry) override;
    void cancelAction(const std::string& /*cancelActionId*/) override {}
    void removeOverlayBackground() override {}

  private:
    void place_background();
    void build_top_row();
    // On a screen wider than tall, the top row and the main group move down together so the
    // menu stands in the middle of the height; elsewhere they stay where the layout put them.
    void centre_vertically();
    void build_main_group();
    // Builds the main group anew between a fade out and a fade in.
    void reload();
    void apply_dark_mode();
    Rect screen() const;

    void on_top_row(const std::string& id);
    void on_button(const MainGroup::Button& button);
    void start_game(const std::string& language, std::optional<GameType> type);
    void offer_daily_challenge();
    void start_daily_challenge();
    void open_settings(SettingsSubList page, bool after_close);
    void open_chooser(const SettingsRow& row);
    void show_no_connection(bool after_close);
    void open_leaderboard();

    Globals* utils_;
    ScreenContext context_;
    OverlayLauncher overlays_;
    DailyChallengeOffer challenge_;
    Group* view_ = nullptr;
    NodeHandle background_;
    NodeHandle top_group_;
    std::vector<TopRow::Icon> top_row_;
    NodeHandle main_group_;
    NodeHandle logo_;
    MenuLayout::Kind layout_ = MenuLayout::Kind::kPlay;
    std::vector<MainGroup::Button> buttons_;
    NodeHandle daily_mark_;
    // How often the main group was built, for dumps.
    int builds_ = 0;
};

}  // namespace lumenta
