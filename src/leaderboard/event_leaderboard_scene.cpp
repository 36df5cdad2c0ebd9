#include "leaderboard/event_leaderboard_scene.h"

#include <nlohmann/json.hpp>

#include "engine/display/text.h"
#include "engine/widgets/push_button.h"
#include "helpers/navigation.h"
#include "helpers/sheet_names.h"

namespace lumenta {
namespace {

constexpr float kHomeSize = 40;
constexpr float kTitleSize = 18;

}  // namespace

void EventLeaderboardScene::create(Group& view, const SceneParams& /*params*/) {
    view_ = &view;
}

void EventLeaderboardScene::show(ScenePhase phase, const SceneParams& params) {
    if (phase != ScenePhase::kWill) return;
    if (const auto* given = std::any_cast<LeaderboardParams>(&params)) {
        leaderboard_ = given->leaderboard;
    }
    const ScreenContext& screen = screen_;
    screen.stage.background = utils_->stage_color();
    if (Node* old = content_.get()) old->remove_self();
    auto* content = view_->add(std::make_unique<Group>());
    content_ = content->handle();

    const ContentArea& area = screen.content;
    const float left = -area.offset_x / area.scale;
    const float top = 40 + utils_->safePixels();

    PushButton::Look look;
    look.shape = PushButton::Shape::kCircle;
    look.width = look.height = kHomeSize;
    if (auto sheet = screen.assets.sheet(sheet_names::kTileSheet)) {
        look.icon_sheet = sheet;
        look.icon_frame = sheet->getFrameIndex(kHomeId).value_or(0);
        look.icon_size = kHomeSize * 0.6F;
    }
    auto* home = content->add(std::make_unique<PushButton>(screen.text, kHomeId, "", look));
    utils_->setObjectColor(&home->face(), 1);
    home->x = left + 20 + kHomeSize / 2;
    home->y = top;
    Globals* utils = utils_;
    home->on_press = [utils](PushButton&) { utils->changeScene(scene_names::kMenu); };

    TextStyle style;
    style.size = kTitleSize;
    style.bold = true;
    auto* title = content->add(
        std::make_unique<Text>(screen.text, utils_->returnLocalString(leaderboard_), style));
    title->x = left + area.visible_width / 2;
    title->y = top + kHomeSize;
    title->fill = utils_->isDarkMode() ? Color{1, 1, 1, 1} : Color{0, 0, 0, 1};
    title->id = "leaderboardTitle";
}

nlohmann::json EventLeaderboardScene::dump_state() const {
    return {{"leaderboard", leaderboard_}};
}

}  // namespace lumenta
