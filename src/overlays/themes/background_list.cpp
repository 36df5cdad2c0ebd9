/*
 * Draws the background records of an inventory as rows inside a new scrolling area and reports
 * what it drew. Each row is a group whose children are placed relative to it, and the label, the
 * switch state and the previews all derive from the record's DisplayName. A touch on a switch only
 * runs the callback; the nodes stay as drawn until the caller draws the list again. The rows must
 * be in place before content_changed, and that call comes before scroll_to, so that the scroll
 * position is applied to the finished content.
 */
#include "overlays/themes/background_list.h"

#include <algorithm>
#include <cctype>

#include "engine/display/shapes.h"
#include "helpers/background_sets.h"
#include "overlays/overlay_names.h"
#include "overlays/settings_panel.h"

namespace lumenta {
namespace {

constexpr Color kRowColor{1, 1, 1, 1};
constexpr Color kLabelColor{0, 0, 0, 1};

// Only plain names reach the file system: a name from the backend cannot point elsewhere.
bool is_plain_name(const std::string& name) {
    // The cast is needed because std::isalnum is undefined for a negative char, which bytes of
    // non-ASCII text can be.
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

}  // namespace

BackgroundList::Drawn BackgroundList::draw(Group& layer, DialogKit& kit, const Rect& box,
                                           const std::vector<InventoryItem>& items,
                                           const std::string& current, float scroll,
                                           const std::function<void(const std::string&)>& choose) {
    const ScreenContext& screen = kit.context();
    const float b = box.height;
    const float side = b / 14;
    const float width = SettingsPanel::row_width(box);
    // With a box 700 high, a row is 100 high, the switch 50, and the rows lie 116.7 apart, leaving
    // a gap of 16.7.
    const float row_height = b / 7;
    auto* area =
        layer.add(std::make_unique<ScrollView>(screen.scheduler, width, box.height - kAreaShorter));
    area->x = box.x + (box.width - width) / 2;
    area->y = box.y + kAreaTop;
    area->id = "backgroundList";
    area->set_top_inset(kFirstRowTop);
    auto tiles = screen.assets.sheet(overlay_icons::kTileSheet);

    Drawn drawn;
    drawn.area = area;
    float top = 0;
    for (const InventoryItem& item : items) {
        if (!item.is_background()) continue;
        const std::string& name = item.DisplayName;
        auto* row = area->content().add(std::make_unique<Group>());
        row->y = top;
        auto* rect = row->add(std::make_unique<Rectangle>(width, row_height));
        rect->anchor_x = rect->anchor_y = 0;
        rect->fill = kRowColor;

        const std::string label_text = kit.utils().returnLocalString(name);
        Text* label =
            kit.text(*row, label_text, kLabelSize, true, TextAlign::kLeft, 0, kLabelColor);
        label->anchor_x = 0;
        label->anchor_y = 0.5F;

        const bool on = name == current;
        // Without the tile sheet, or without this frame in it, the row keeps its label but has no
        // switch to touch.
        if (const auto frame =
                tiles ? tiles->getFrameIndex(on ? "switchOn" : "switchOff") : std::nullopt) {
            auto* sprite = row->add(std::make_unique<Sprite>(tiles, *frame));
            sprite->size_w = sprite->size_h = side;
            sprite->x = kSwitchCentre;
            sprite->y = row_height / 2;
            sprite->id = name;
            // `choose` and `name` are captured as copies, because the handler runs after draw has
            // returned and its reference arguments may be gone. `area` can stay a plain pointer,
            // as the sprite lives inside that area's content.
            sprite->on_touch = [area, choose, name](Node&, const TouchEvent& e) {
                // The part of a switch scrolled out of the area is not there to touch.
                if (e.phase == TouchPhase::kBegan && !area->contains({e.x, e.y})) return false;
                if (e.phase == TouchPhase::kBegan) choose(name);
                return true;
            };
        }

        int previews = 0;
        if (name != background_sets::kNone && is_plain_name(name)) {
            auto sheet = screen.assets.sheet(std::string(background_sets::kFolder) + name);
            for (int i = 1; sheet && i <= kPreviews; ++i) {
                const auto frame = sheet->getFrameIndex(name + std::to_string(i));
                // A missing picture leaves its slot empty, since the position follows `i` and not
                // the count: picture 3 stands at 10 + 30 * 2 = 70 even when picture 2 is absent.
                if (!frame) continue;
                auto* preview = row->add(std::make_unique<Sprite>(sheet, *frame));
                preview->size_h = side;
                preview->size_w = side * 2 / 3;
                preview->anchor_x = 0;
                preview->x = kPreviewLeft + kPreviewStep * static_cast<float>(i - 1);
                preview->y = row_height / 2;
                ++previews;
            }
        }
        // The reported top includes the area's inset, so the first row reports 10 although its own
        // y is 0.
        drawn.rows.push_back({name, label_text, kFirstRowTop + top, on, previews, false});
        top += b / 6;
    }
    area->content_changed();
    area->scroll_to(scroll);
    return drawn;
}

}  // namespace lumenta
