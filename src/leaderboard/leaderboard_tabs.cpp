/*
 * Builds a two-segment switch as one new group: a track rectangle first, then a button per
 * leaderboard on top of it, all placed from the layout's tabs rectangle. The chosen segment gets
 * the accent face and a white label but no press handler, while an unchosen one passes its
 * leaderboard name to the callback. No state is kept between calls, so a new choice is shown by
 * building again.
 */
#include "leaderboard/leaderboard_tabs.h"

#include <array>

#include "engine/display/shapes.h"
#include "engine/widgets/push_button.h"
#include "helpers/texts/text_keys.h"
#include "leaderboard/fitted_text.h"
#include "leaderboard/leaderboard_names.h"

namespace lumenta {
namespace {

constexpr int kTabAccent = 1;
constexpr float kInset = 2;
constexpr float kTrackRadius = 6;
constexpr float kLabelSize = 13;

}  // namespace

Group* LeaderboardTabs::build(Group& parent, Globals& utils, TextMeasurer& text,
                              const LeaderboardLayout& layout, const std::string& chosen,
                              const std::function<void(const std::string&)>& on_pick) {
    namespace n = leaderboard_names;
    const std::array<std::pair<std::string_view, std::string_view>, 2> tabs = {{
        {n::kDefaultLeaderboard, text_keys::kLeaderboardTabClassic},
        {n::kNoWordList, text_keys::kLeaderboardTabNoList},
    }};
    const bool dark = utils.isDarkMode();
    auto* group = parent.add(std::make_unique<Group>());
    const Rect r = layout.tabs();
    auto* track = group->add(std::make_unique<Rectangle>(r.width, r.height, kTrackRadius));
    // Shapes are placed by their centre, hence the half width and half height.
    track->x = r.x + r.width / 2;
    track->y = r.y + r.height / 2;
    track->fill = dark ? Color::grey(0.2F, 0.9F) : Color::grey(1, 0.85F);
    track->id = "tabs";

    // The inset is taken off both ends before halving: a 204 wide track gives (204 - 4) / 2 = 100
    // per tab.
    const float width = (r.width - 2 * kInset) / 2;
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        const std::string name(tabs[i].first);
        // If the chosen name matches neither board, no tab is accented and both stay pressable.
        const bool on = name == chosen;
        PushButton::Look look;
        look.width = width;
        look.height = r.height - 2 * kInset;
        look.corner_radius = kTrackRadius - kInset;
        look.label_style.size = kLabelSize;
        look.face = Color{0, 0, 0, 0};
        look.label_color = dark ? Color::grey(0.78F) : Color::grey(0.3F);
        look.pressed_face = dark ? Color::grey(1, 0.12F) : Color::grey(0, 0.08F);
        TextStyle label_style = look.label_style;
        const std::string label =
            fitted_text(text, label_style, utils.returnLocalString(tabs[i].second), width - 8);
        auto* tab = group->add(
            std::make_unique<PushButton>(text, kIdPrefix + name, label, std::move(look)));
        // With r.x = 0 and tabs 100 wide, the centres fall at 2 + 50 = 52 and 2 + 150 = 152.
        tab->x = r.x + kInset + width * (static_cast<float>(i) + 0.5F);
        tab->y = track->y;
        if (on) {
            utils.setObjectColor(&tab->face(), kTabAccent);
            if (Text* t = tab->label_text()) t->fill = Color{1, 1, 1, 1};
        } else {
            // Both values are captured by copy, because the handler runs after this call and its
            // locals are gone.
            tab->on_press = [on_pick, name](PushButton&) { on_pick(name); };
        }
    }
    return group;
}

}  // namespace lumenta
