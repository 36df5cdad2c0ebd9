#include "game/top_strip.h"

#include <optional>
#include <string_view>

#include "game/game_names.h"
#include "overlays/overlay_names.h"

namespace lumenta {
namespace {

namespace n = game_names;

constexpr int kAccent = 1;
constexpr Color kWhite{1, 1, 1, 1};
// The progress panel covers the right end; the reveal panel lies over its last part.
constexpr float kProgressWidth = 124;
constexpr float kRevealWidth = 64;
constexpr Color kStripColor = Color::grey(0.13F, 0.94F);
constexpr Color kRevealPanelColor = Color::grey(0.32F, 0.96F);
// A second line of small type under a text of the strip: the first line moves up by the
// shift, the second stands the drop below the middle, in a softer white.
constexpr float kTwoLineShift = 6;
constexpr float kSecondLineDrop = 10;
constexpr Color kSecondLineColor{1, 1, 1, 0.72F};
// What a label or an icon needs against what it stands on.
constexpr float kLeastContrast = 4.5F;

// A square icon of the tile sheet, or null when the sheet or the frame is missing.
Sprite* add_icon(AssetCatalog& assets, Group& into, std::string_view frame, float size) {
    const auto sheet = assets.sheet(overlay_icons::kTileSheet);
    const auto number = sheet ? sheet->getFrameIndex(frame) : std::nullopt;
    if (!number) return nullptr;
    auto* sprite = into.add(std::make_unique<Sprite>(sheet, *number));
    sprite->size_w = size;
    sprite->size_h = size;
    return sprite;
}

// A white bold text.
Text* add_text(Group& into, TextMeasurer& text, std::string initial, float size) {
    TextStyle style;
    style.size = size;
    style.bold = true;
    auto* node = into.add(std::make_unique<Text>(text, std::move(initial), style));
    node->fill = kWhite;
    return node;
}

// A panel of the strip, from `left` to the right edge.
Rectangle* add_panel(Group& into, float left, float top, float width, Color fill) {
    auto* panel = into.add(std::make_unique<Rectangle>(width, TopStrip::kHeight));
    panel->anchor_x = panel->anchor_y = 0;
    panel->x = left;
    panel->y = top;
    panel->fill = fill;
    return panel;
}

// Runs `action` when a finger goes down on `node`, and keeps the touch.
void on_touch_begin(Node* node, const std::function<void()>& action) {
    if (node == nullptr) return;
    node->on_touch = [action](Node&, const TouchEvent& e) {
        if (e.phase == TouchPhase::kBegan && action) action();
        return true;
    };
}

}  // namespace

TopStrip::TopStrip(Group& parent, Deps deps, int reveals, std::function<void()> on_back,
                   const std::function<void()>& on_reveal) {
    const float w = deps.content.visible_width;
    const float top = deps.content.safe_top;
    const float mid = top + kHeight / 2;
    auto* strip = parent.add(std::make_unique<Group>());

    add_panel(*strip, 0, top, w, kStripColor);

    back_button_ = strip->add(std::make_unique<Rectangle>(30, 30, 7));
    back_button_->x = 22;
    back_button_->y = mid;
    if (Sprite* back = add_icon(deps.assets, *strip, n::kBack, 22)) {
        back_icon_ = back;
        back->x = 22;
        back->y = mid;
        back->id = std::string(n::kBack);
        back->on_touch = [on_back = std::move(on_back)](Node&, const TouchEvent& e) {
            if (e.phase == TouchPhase::kBegan && on_back) on_back();
            return true;
        };
    }

    mid_ = mid;
    score_ = add_text(*strip, deps.text, "0", 16);
    score_->anchor_x = 0;
    score_->x = 46;
    score_->y = mid - kTwoLineShift;
    score_->id = std::string(n::kScoreTextId);
    level_ = add_text(*strip, deps.text, "", 10);
    level_->anchor_x = 0;
    level_->x = 46;
    level_->y = mid + kSecondLineDrop;
    level_->fill = kSecondLineColor;
    level_->id = std::string(n::kLevelTextId);

    add_panel(*strip, w - kProgressWidth, top, kProgressWidth, Color::grey(0.22F, 0.96F));
    progress_ = add_text(*strip, deps.text, "100 %", 14);
    progress_->x = w - kProgressWidth + (kProgressWidth - kRevealWidth) / 2;
    progress_->y = mid;
    progress_->id = std::string(n::kProgressTextId);
    counter_ = add_text(*strip, deps.text, "", 10);
    counter_->x = progress_->x;
    counter_->y = mid + kSecondLineDrop;
    counter_->fill = kSecondLineColor;
    counter_->id = std::string(n::kWordCounterId);
    counter_->visible = false;

    // The whole panel takes the touch too, so the small count is no small target.
    on_touch_begin(add_panel(*strip, w - kRevealWidth, top, kRevealWidth, kRevealPanelColor),
                   on_reveal);
    reveal_icon_ = add_icon(deps.assets, *strip, n::kZoomFrame, 24);
    if (reveal_icon_ != nullptr) {
        reveal_icon_->x = w - kRevealWidth + 18;
        reveal_icon_->y = mid;
        reveal_icon_->id = std::string(n::kSolveWordId);
        on_touch_begin(reveal_icon_, on_reveal);
    }
    count_ = add_text(*strip, deps.text, "x " + std::to_string(reveals), 13);
    count_->anchor_x = 0;
    count_->x = w - kRevealWidth + 33;
    count_->y = mid;
    count_->id = std::string(n::kSolveWordId);
    on_touch_begin(count_, on_reveal);
    video_ = add_icon(deps.assets, *strip, n::kMovieFrame, 22);
    if (video_ != nullptr) {
        video_->x = w - kRevealWidth + 45;
        video_->y = mid;
        video_->id = std::string(n::kSolveWordId);
        video_->visible = false;
        on_touch_begin(video_, on_reveal);
    }
}

void TopStrip::set_counter_text(const std::optional<std::string>& text) {
    counter_->visible = text.has_value();
    if (text) counter_->set_text(*text);
    progress_->y = text ? mid_ - kTwoLineShift : mid_;
}

std::optional<std::string> TopStrip::counter_text() const {
    return counter_->visible ? std::optional<std::string>(counter_->text()) : std::nullopt;
}

void TopStrip::set_reveal_count(std::string text) {
    count_->set_text(std::move(text));
}

void TopStrip::show_video(bool video) {
    if (video_ != nullptr) video_->visible = video;
    count_->visible = !video;
}

std::optional<std::string> TopStrip::reveal_count_shown() const {
    if (!count_->visible) return std::nullopt;
    return count_->text();
}

void TopStrip::apply_colors(const ColorSetOps& colors) {
    colors.fill(back_button_, kAccent);
    colors.fill(reveal_icon_, kAccent);
    // Icons must read on what they stand on: the back arrow in black or white on its square,
    // the reveal icon in the accent unless that is too faint on its panel.
    if (back_icon_ != nullptr && back_button_ != nullptr) {
        back_icon_->fill = readable_on(over(back_button_->fill, kStripColor));
    }
    if (reveal_icon_ != nullptr) {
        const Color panel = over(kRevealPanelColor, kStripColor);
        if (contrast_ratio(over(reveal_icon_->fill, panel), panel) < kLeastContrast) {
            reveal_icon_->fill = readable_on(panel);
        }
    }
}

}  // namespace lumenta
