#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/app/screen_context.h"
#include "engine/scene/overlay_parent.h"
#include "engine/scene/scene.h"
#include "helpers/globals.h"
#include "leaderboard/leaderboard_layout.h"
#include "leaderboard/leaderboard_rows.h"
#include "services/event_subscription.h"

namespace lumenta {

class ScrollView;
class Spinner;

// What the leaderboard scene is entered with: the leaderboard to show ("defaultLeaderboard").
struct LeaderboardParams {
    std::string leaderboard;
};

// The scene `eventLeaderboard`: a home button (id "home") back to the menu, the background
// picture, two tabs for the classic and the no-list board, and the list of the chosen board
// (header, column titles, rows; see LeaderboardView). A board's list is asked for once per run,
// the first time it is shown; later visits show the list kept since. While the request is out
// a spinner turns; offline, the no-connection box says why nothing comes. Lists that arrive
// while the scene is shown are drawn at once; one that arrives while it is hidden is kept by
// the hub and drawn on the next visit.
class EventLeaderboardScene final : public Scene, public OverlayParent {
  public:
    static constexpr const char* kHomeId = "home";

    EventLeaderboardScene(Globals& utils, const ScreenContext& screen)
        : utils_(&utils), screen_(screen) {}

    void create(Group& view, const SceneParams& params) override;
    void show(ScenePhase phase, const SceneParams& params) override;
    void hide(ScenePhase phase) override;
    // The leaderboard shown, whether its request is out, and its rows.
    // Built again as on entry, for the same leaderboard.
    void relayout() override { show(ScenePhase::kWill, SceneParams{}); }
    nlohmann::json dump_state() const override;

    // The no-connection box has no actions.
    void overlayAction(const std::string& /*id*/, const std::optional<std::string>& /*subId*/,
                       const OverlayEntry& /*entry*/) override {}
    void cancelAction(const std::string& /*cancelActionId*/) override {}
    void removeOverlayBackground() override {}

  private:
    Rect screen_rect() const;
    LeaderboardLayout layout() const;
    void place_background();
    void build_tabs();
    void pick(const std::string& name);
    // Asks for the current board's list when none is kept (or tells that it cannot).
    void request();
    // Draws what is known of the current board: its list, the spinner, or the failure line.
    void refresh();
    void clear_list();
    void on_leaderboard(const LeaderboardReadyEvent& event);

    Globals* utils_;
    ScreenContext screen_;
    Group* view_ = nullptr;
    NodeHandle background_;
    NodeHandle tabs_;
    NodeHandle list_;
    NodeHandle spinner_;
    NodeHandle message_;
    ScrollView* area_ = nullptr;
    EventSubscription subscription_;
    bool shown_ = false;
    std::string leaderboard_ = "defaultLeaderboard";
    // The board whose list is drawn now, and its rows; none while nothing is drawn.
    std::optional<std::string> drawn_;
    std::vector<LeaderboardRow> rows_;
    // The current board's last request ended without a list.
    bool failed_ = false;
};

}  // namespace lumenta
