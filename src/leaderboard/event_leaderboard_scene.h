#pragma once

#include <string>

#include "engine/app/screen_context.h"
#include "engine/scene/scene.h"
#include "helpers/globals.h"

namespace lumenta {

// What the leaderboard scene is entered with: the leaderboard to show ("defaultLeaderboard").
struct LeaderboardParams {
    std::string leaderboard;
};

// The scene `eventLeaderboard`, for now a stand-in until the leaderboard lists arrive: the
// leaderboard's name as a title and a home button (id "home") that goes back to the menu.
class EventLeaderboardScene final : public Scene {
  public:
    static constexpr const char* kHomeId = "home";

    EventLeaderboardScene(Globals& utils, const ScreenContext& screen)
        : utils_(&utils), screen_(screen) {}

    void create(Group& view, const SceneParams& params) override;
    void show(ScenePhase phase, const SceneParams& params) override;
    // Built again as on entry, for the same leaderboard.
    void relayout() override { show(ScenePhase::kWill, SceneParams{}); }
    nlohmann::json dump_state() const override;

  private:
    Globals* utils_;
    ScreenContext screen_;
    Group* view_ = nullptr;
    NodeHandle content_;
    std::string leaderboard_;
};

}  // namespace lumenta
