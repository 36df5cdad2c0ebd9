#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/assets/asset_catalog.h"
#include "engine/display/content_area.h"
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "game/color_set_ops.h"

namespace lumenta {

// The dark strip across the top of the game screen, 40 high just below the safe top. From
// left to right: the back button (the tile-sheet icon "back", id "back", on a small rounded
// square), the score text (id "scoreText", "0" at first) over the level (id "levelText"), the
// progress text (over the no-list game's found-words counter, id "wordCounter") on a panel over
// the right end (id "progressText", "100 %" at first), and on a lighter panel over the last
// part of that one the reveal icon "zoom", the reveal count ("x " and the stock) and the video
// icon "movie" (hidden), all three with id "solveWord". An icon whose frame is missing from
// the tile sheet is left out.
//
// The nodes belong to the group the strip is built into; the strip keeps plain pointers to
// them. REQUIRES: that group, and everything in `Deps`, outlive the strip.
class TopStrip final {
  public:
    static constexpr float kHeight = 40;

    struct Deps {
        TextMeasurer& text;
        AssetCatalog& assets;
        // The visible width and the safe top are read once, when the strip is built.
        const ContentArea& content;
    };

    // Builds the strip into `parent`, the reveal count showing `reveals`. `on_back` runs when
    // a finger goes down on the back icon, `on_reveal` when one goes down on the reveal icon,
    // the count, the video icon or the panel under them.
    TopStrip(Group& parent, Deps deps, int reveals, std::function<void()> on_back,
             const std::function<void()>& on_reveal);
    TopStrip(const TopStrip&) = delete;
    TopStrip& operator=(const TopStrip&) = delete;

    // Fills the back button and the reveal icon with colour 1 of the colour set.
    void apply_colors(const ColorSetOps& colors);
    void set_score_text(std::string text) { score_->set_text(std::move(text)); }
    void set_progress_text(std::string text) { progress_->set_text(std::move(text)); }
    // The level of the game language, in small type under the score.
    void set_level_text(std::string text) { level_->set_text(std::move(text)); }
    // The words found out of those hidden ("5 / 17"), in small type under the percentage;
    // none hides it and the percentage stands alone in the middle of its panel.
    void set_counter_text(const std::optional<std::string>& text);

    const std::string& score_text() const { return score_->text(); }
    const std::string& progress_text() const { return progress_->text(); }
    const std::string& level_text() const { return level_->text(); }
    // The counter's text, or none while it is hidden.
    std::optional<std::string> counter_text() const;

    // The reveal count's text, e.g. "x 3" or "2".
    void set_reveal_count(std::string text);
    // Shows the video icon in the count's place (`video`), or the count.
    void show_video(bool video);
    // The count as shown, or none while the video icon stands in its place.
    std::optional<std::string> reveal_count_shown() const;
    bool video_shown() const { return video_ != nullptr && video_->visible; }

  private:
    Rectangle* back_button_ = nullptr;
    Sprite* back_icon_ = nullptr;
    Text* score_ = nullptr;
    Text* progress_ = nullptr;
    Text* level_ = nullptr;
    Text* counter_ = nullptr;
    float mid_ = 0;
    Sprite* reveal_icon_ = nullptr;
    Text* count_ = nullptr;
    Sprite* video_ = nullptr;
};

}  // namespace lumenta
