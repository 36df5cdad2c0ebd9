#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/overlay_scene.h"
#include "engine/time/scheduler.h"
#include "overlays/dialog_kit.h"
#include "overlays/house_card/house_card_params.h"

namespace lumenta {

// The desktop's rewarded video `houseCard`: a full-screen card of the game's own that promotes
// the daily challenge or another game language, with a countdown and a close button. When the
// countdown runs out the reward is earned, the card says so and closes itself a moment later;
// the close button (or the back key) ends it at any time. Either way `on_end` hears once, as
// the card starts to close, whether it was watched to its end.
class HouseCard final : public OverlayScene {
  public:
    static constexpr const char* kName = "houseCard";
    static constexpr const char* kCloseId = "houseClose";
    // How long the card must be watched, and how long it stays once the reward is earned.
    static constexpr int kCountdownSeconds = 5;
    static constexpr double kEarnedShownMs = 1200;

    HouseCard(Globals& utils, const ScreenContext& screen);

  protected:
    void build(Group& view, const SceneParams& params) override;
    nlohmann::json params_json() const override;
    // {"promotion", "language", "secondsLeft", "earned"}
    void extra_state(nlohmann::json& state) const override;
    void cancel_by_back() override { end(); }

  private:
    struct Palette;
    Palette palette() const;
    float build_hero(Group& view, const Rect& screen, float top, float height);
    void build_tiles(Group& view, const std::string& word, float cx, float cy, float max_width,
                     float tile_size);
    void build_footer(Group& view, const Rect& screen);
    void tick();
    void end();

    DialogKit kit_;
    HouseCardParams params_;
    int seconds_left_ = kCountdownSeconds;
    bool earned_ = false;
    bool ended_ = false;
    NodeHandle view_;
    NodeHandle caption_;
    NodeHandle bar_fill_;
    float bar_width_ = 0;
    // The top of the countdown's caption, which the texts above must not reach.
    float footer_top_ = 0;
};

}  // namespace lumenta
