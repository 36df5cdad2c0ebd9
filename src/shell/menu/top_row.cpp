#include "shell/menu/top_row.h"

#include <array>

#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "shell/menu/menu_layout.h"
#include "shell/menu/menu_names.h"

namespace lumenta {
namespace {

// A finger is larger than the icon: each icon takes touches on the disc around it.
constexpr float kTouchRadius = 16;
constexpr int kTopRowAccent = 1;
// The glyphs fill most of the icon's 25 units; the disc around them makes up the rest.
constexpr float kGlyphShare = 0.76F;

}  // namespace

std::vector<TopRow::Icon> TopRow::build(Group& parent, Globals& utils, AssetCatalog& assets,
                                        float cx,
                                        const std::function<void(const std::string&)>& on_touch) {
    namespace n = menu_names;
    const std::array<std::pair<std::string_view, std::string_view>, 4> icons = {{
        {n::kCup, n::kCupFrame},
        {n::kSetting2, n::kSetting2Frame},
        {n::kPrivacy, n::kSecurityFrame},
        {n::kHelp, n::kLifebuoyFrame},
    }};
    const auto places = MenuLayout::top_row(cx, utils.safePixels());
    auto sheet = assets.sheet(std::string(n::kTileSheet));
    std::vector<Icon> built;
    for (std::size_t i = 0; i < icons.size(); ++i) {
        const std::string id(icons[i].first);
        const std::string frame_name(icons[i].second);
        auto* pad = parent.add(std::make_unique<Circle>(kTouchRadius));
        pad->x = places[i].x;
        pad->y = places[i].y;
        // Each icon stands on a disc of the accent colour, in black or white, whichever reads.
        utils.setObjectColor(pad, kTopRowAccent);
        pad->on_touch = [on_touch, id](Node&, const TouchEvent& e) {
            if (e.phase == TouchPhase::kBegan) on_touch(id);
            return true;
        };
        const auto frame = sheet ? sheet->getFrameIndex(frame_name) : std::nullopt;
        if (!frame) continue;
        auto* sprite = parent.add(std::make_unique<Sprite>(sheet, *frame));
        sprite->size_w = sprite->size_h = MenuLayout::kIconSize * kGlyphShare;
        sprite->x = places[i].x;
        sprite->y = places[i].y;
        sprite->fill = readable_on(over(pad->fill, utils.stage_color()));
        sprite->id = id;
        sprite->on_touch = pad->on_touch;
        built.push_back({id, frame_name, sprite->handle()});
    }
    return built;
}

}  // namespace lumenta
