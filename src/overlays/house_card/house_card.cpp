/*
 * Draws a full-screen promotion, counts it down and tells its listener once whether it was
 * watched. build lays out the footer, fits the hero and texts into the room above it, and starts
 * the timer. From then on tick runs once a second, reaching the caption and the bar through node
 * handles, and marks the reward as earned at zero. The close button, the back key and the last
 * timer all lead to end, where `ended_` lets just the first of them through.
 */
#include "overlays/house_card/house_card.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "base/utf8.h"
#include "engine/display/shapes.h"
#include "engine/display/sprite_sheet.h"
#include "overlays/dialog_style.h"
#include "overlays/overlay_names.h"

namespace lumenta {
namespace {

// Text keys of the card.
constexpr const char* kTagKey = "houseTag";
constexpr const char* kDailyWordKey = "houseDailyWord";
constexpr const char* kDailyTitleKey = "houseDailyTitle";
constexpr const char* kDailyBodyKey = "houseDailyBody";
constexpr const char* kLanguageTitleKey = "houseLanguageTitle";
constexpr const char* kLanguageBodyKey = "houseLanguageBody";
constexpr const char* kCountdownKey = "houseCountdown";
constexpr const char* kRewardedKey = "houseRewarded";

// The language names' keys, by language code (each key's text in its own language is the
// language's own name).
constexpr std::pair<const char*, const char*> kLanguageNameKeys[] = {
    {"es", "spanish"}, {"en", "english"}, {"fr", "french"},
    {"it", "italian"}, {"pt", "port"},    {"ca", "catalan"},
};

constexpr const char* kLogoFont = "fonts/logo.ttf";
constexpr const char* kLogoText = "lumenta";
constexpr const char* kTileFont = "fonts/board.ttf";
constexpr const char* kCupFrame = "cup";
constexpr const char* kTranslateFrame = "translate";

// Geometry in content units.
constexpr float kMargin = 20;
constexpr float kCloseRadius = 17;
constexpr float kHeroRadius = 24;
constexpr float kBadgeRadius = 46;
constexpr float kTileSize = 34;
constexpr float kTileGap = 4;
constexpr float kBarHeight = 8;
// The hero shrinks to its comfortable size first, then the texts a little, then both further.
constexpr float kComfortableHero = 200;
constexpr float kSmallestHero = 120;
constexpr float kComfortableBody = 13.5F;
constexpr float kLargestHero = 290;
constexpr float kHeroGap = 24;
constexpr float kTitleGap = 12;
constexpr float kSmallestBody = 12;
constexpr float kSmallestTitle = 17;

// A code outside the table gets the English name's key, so the caller has a key to look up in
// every case.
const char* language_name_key(const std::string& code) {
    for (const auto& [c, key] : kLanguageNameKeys) {
        if (code == c) return key;
    }
    return "english";
}

}  // namespace

// The card's colours in the mode in use.
struct HouseCard::Palette {
    Color page;
    Color title;
    Color body;
    Color tile;
    Color tile_letter;
    Color track;
    // Opaque in the dark mode, but a translucent black in the light one.
    Color close_face;
};

HouseCard::HouseCard(Globals& utils, const ScreenContext& screen)
    : OverlayScene(screen.scenes), kit_(utils, screen) {}

// The values are matched to the fields of Palette by position, so a field added or moved there
// needs the same change in both lists here.
HouseCard::Palette HouseCard::palette() const {
    if (kit_.utils().isDarkMode()) {
        return {Color{0.07F, 0.075F, 0.09F, 1},   dialog_style::kFormDarkHeaderColor,
                dialog_style::kFormDarkBodyColor, Color{0.97F, 0.97F, 0.98F, 1},
                Color{0.11F, 0.12F, 0.14F, 1},    Color{0.22F, 0.23F, 0.26F, 1},
                Color{0.24F, 0.25F, 0.28F, 1}};
    }
    return {Color{0.955F, 0.96F, 0.97F, 1}, dialog_style::kHeaderColor,
            dialog_style::kBodyColor,       Color{1, 1, 1, 1},
            Color{0.11F, 0.12F, 0.14F, 1},  Color{0.86F, 0.87F, 0.89F, 1},
            Color{0, 0, 0, 0.28F}};
}

void HouseCard::build(Group& view, const SceneParams& params) {
    // Parameters of another type are ignored and the defaults stand: the daily challenge, with
    // nobody to tell at the end.
    if (const auto* given = std::any_cast<HouseCardParams>(&params)) params_ = *given;
    // Kept because tick ties its later timers to the view, long after build has returned.
    view_ = view.handle();
    const Palette colors = palette();
    const Rect s = kit_.screen();
    const float safe_top = kit_.utils().safePixels();

    // The page: the whole screen, so the game below does not show through.
    auto* page = view.add(std::make_unique<Rectangle>(s.width, s.height));
    page->anchor_x = page->anchor_y = 0;
    page->x = s.x;
    page->y = s.y;
    page->fill = colors.page;
    set_box(*page);

    // Built before the texts because it sets `footer_top_`, from which `text_bottom` is taken
    // below.
    build_footer(view, s);
    // The hero takes what the texts leave it, within bounds, so that a long text in a small
    // screen still ends above the countdown.
    const bool daily = params_.promotion == HouseCardParams::Promotion::kDailyChallenge;
    const float cx = s.x + s.width / 2;
    const float wrap = s.width - 2 * (kMargin + 12);
    // The close button is centred 32 below the safe area with a radius of 17, so it ends at 49 and
    // leaves 15 units above the hero.
    const float hero_top = s.y + safe_top + 64;
    const float text_bottom = footer_top_ - 20;
    TextMeasurer& measurer = kit_.context().text;
    const std::string title_text = kit_.local(daily ? kDailyTitleKey : kLanguageTitleKey);
    const std::string body_text = kit_.local(daily ? kDailyBodyKey : kLanguageBodyKey);
    float title_size = 22;
    float body_size = 15;
    // Starts at two fifths of the screen: a height of 600 gives 240, while 800 would give 320 and
    // is held to 290.
    float hero_height = std::clamp(s.height * 0.40F, kSmallestHero, kLargestHero);
    // Measures at the sizes held at the moment of the call, with the same wrap as the drawn texts,
    // so it has to be called again after each shrink.
    const auto texts_height = [&] {
        return measurer
                   .measure(TextStyle{"", title_size, true, TextAlign::kCenter, wrap}, title_text)
                   .height +
               kTitleGap +
               measurer
                   .measure(TextStyle{"", body_size, false, TextAlign::kCenter, wrap}, body_text)
                   .height;
    };
    // Title and body shrink in step: when the body has gone from 15 to 13.5 in three steps, the
    // title has gone from 22 to 20.5.
    const auto shrink_texts = [&] {
        body_size -= 0.5F;
        title_size = std::max(kSmallestTitle, title_size - 0.5F);
    };
    // Each pass shrinks the hero down to `hero_floor` and the texts down to `body_floor`.
    const std::pair<float, float> passes[] = {{kComfortableHero, kComfortableBody},
                                              {kSmallestHero, kSmallestBody}};
    // The first pass takes a hero of 290 down to 200 and then the body to 13.5; the second takes
    // the hero to 120 and then the body to 12. The fit is tested before each step, so shrinking
    // stops as soon as the texts end above the limit. Each turn shrinks something or breaks, so
    // the loop ends even when the smallest sizes still do not fit.
    for (const auto& [hero_floor, body_floor] : passes) {
        while (hero_top + hero_height + kHeroGap + texts_height() > text_bottom) {
            if (hero_height > hero_floor) {
                // The last step is cut to land on the floor: from 202 the hero goes to 200, not
                // 194.
                hero_height = std::max(hero_floor, hero_height - 8);
            } else if (body_size > body_floor) {
                shrink_texts();
            } else {
                break;
            }
        }
    }
    const float hero_bottom = build_hero(view, s, hero_top, hero_height);

    Text* title =
        kit_.text(view, title_text, title_size, true, TextAlign::kCenter, wrap, colors.title);
    title->x = cx;
    title->id = "houseTitle";
    // The texts sit in the middle of the room between the hero and the countdown.
    const float room = text_bottom - hero_bottom;
    // With 200 units of room and texts 100 high the title starts 50 below the hero. With 130 of
    // room the middle would be 15, so the gap of 24 is used instead.
    title->y = hero_bottom + std::max(kHeroGap, (room - texts_height()) / 2);
    Text* body =
        kit_.text(view, body_text, body_size, false, TextAlign::kCenter, wrap, colors.body);
    body->x = cx;
    body->y = title->y + title->height() + kTitleGap;
    body->id = "houseBody";

    // The tag and the close button above the hero.
    const float bar_y = s.y + safe_top + 32;
    PushButton::Look tag_look;
    tag_look.width = 0;
    tag_look.height = 26;
    tag_look.label_style = TextStyle{"", 12, true, TextAlign::kCenter, 0};
    const std::string tag_text = kit_.local(kTagKey);
    // The pill follows the translated text, with 14 units to spare on either side: a text 40 wide
    // gives a tag of 68.
    tag_look.width = kit_.context().text.measure(tag_look.label_style, tag_text).width + 28;
    auto* tag = view.add(std::make_unique<Rectangle>(tag_look.width, tag_look.height, 13));
    // Painted before the label is made, since the label's colour is chosen to be readable on
    // `tag->fill`.
    kit_.paint(*tag, dialog_style::kAccent);
    tag->x = s.x + kMargin + tag_look.width / 2;
    tag->y = bar_y;
    Text* tag_label =
        kit_.text(view, tag_text, 12, true, TextAlign::kCenter, 0, readable_on(tag->fill));
    tag_label->anchor_y = 0.5F;
    tag_label->x = tag->x;
    tag_label->y = bar_y;

    PushButton::Look close_look;
    close_look.shape = PushButton::Shape::kCircle;
    close_look.width = close_look.height = 2 * kCloseRadius;
    close_look.face = colors.close_face;
    close_look.label_color = Color{1, 1, 1, 1};
    close_look.label_style = TextStyle{"", 20, true, TextAlign::kCenter, 0};
    auto* close =
        view.add(std::make_unique<PushButton>(kit_.context().text, kCloseId, "\u00D7", close_look));
    close->x = s.x + s.width - kMargin - kCloseRadius;
    close->y = bar_y;
    // Goes through end like the timer does, so a press before zero reports false, and one while
    // the rewarded text is showing reports true.
    close->on_press = [this](PushButton&) { end(); };
    add_button(*close);

    // The countdown: one step a second, tied to the card's view.
    kit_.context().scheduler.after(
        1000, [this] { tick(); }, view.handle());
}

// Draws the coloured panel with its badge, word tiles and logo, and returns the panel's bottom
// edge, from which build places the title. `height` is the one build settled on after fitting the
// texts.
float HouseCard::build_hero(Group& view, const Rect& s, float top, float height) {
    const float cx = s.x + s.width / 2;
    const float width = s.width - 2 * kMargin;
    auto* hero = view.add(std::make_unique<Rectangle>(width, height, kHeroRadius));
    hero->anchor_y = 0;
    hero->x = cx;
    hero->y = top;
    kit_.paint(*hero, dialog_style::kAccent);
    const Color on_hero = readable_on(hero->fill);
    // Everything on the hero scales with it.
    const float f = height / kLargestHero;
    const float badge_radius = kBadgeRadius * f;

    // A soft, lighter disc behind the badge gives the panel some depth.
    auto* glow = view.add(std::make_unique<Circle>(badge_radius + 22 * f));
    glow->x = cx;
    glow->y = top + height * 0.36F;
    glow->fill = Color{1, 1, 1, 0.18F};

    const bool daily = params_.promotion == HouseCardParams::Promotion::kDailyChallenge;
    auto* badge = view.add(std::make_unique<Circle>(badge_radius));
    badge->x = cx;
    badge->y = glow->y;
    badge->fill = Color{1, 1, 1, 1};
    // A language promotion without a code has no letters to show, so it gets the translate icon;
    // with a code, the code itself stands in the badge.
    if (daily || params_.language.empty()) {
        const auto sheet = kit_.context().assets.sheet(overlay_icons::kTileSheet);
        // When the sheet or the frame is not found the badge stays a plain white disc and the rest
        // of the card is still built.
        const auto frame =
            sheet ? sheet->getFrameIndex(daily ? kCupFrame : kTranslateFrame) : std::nullopt;
        if (frame) {
            auto* icon = view.add(std::make_unique<Sprite>(sheet, *frame));
            icon->size_w = icon->size_h = badge_radius * 1.05F;
            icon->x = cx;
            icon->y = badge->y;
            kit_.paint(*icon, dialog_style::kAccent);
        }
    } else {
        Text* code = kit_.text(view, utf8::upper(params_.language), 34 * f, true,
                               TextAlign::kCenter, 0, Color{0, 0, 0, 1});
        kit_.paint(*code, dialog_style::kAccent);
        code->anchor_y = 0.5F;
        code->x = cx;
        code->y = badge->y;
    }

    // The promoted word in board tiles, struck through as a found word is.
    const std::string word =
        daily ? kit_.local(kDailyWordKey)
              : kit_.utils().returnLocalString(language_name_key(params_.language),
                                               params_.language, std::nullopt);
    // The tiles get the panel's width less 16 units on either side. The word is put in capitals
    // first, so the letters are counted as they will be drawn.
    build_tiles(view, utf8::upper(word), cx, top + height * 0.72F, width - 32, kTileSize * f);

    TextStyle logo_style{kLogoFont, 22 * f, false, TextAlign::kCenter, 0};
    auto* logo = view.add(std::make_unique<Text>(kit_.context().text, kLogoText, logo_style));
    logo->x = cx;
    logo->y = top + height - 22 * f;
    logo->fill = on_hero;
    logo->alpha = 0.85F;
    return top + height;
}

// Lays the word out as one centred row of square tiles, shrinking them when the row would be wider
// than `max_width`.
void HouseCard::build_tiles(Group& view, const std::string& word, float cx, float cy,
                            float max_width, float tile_size) {
    // Split by UTF-8 character and not by byte, so an accented letter takes one tile. The views
    // point into `word`, which outlives them here.
    const std::vector<std::string_view> letters = utf8::chars(word);
    // An empty word draws nothing; going on would divide by zero letters.
    if (letters.empty()) return;
    const auto n = static_cast<float>(letters.size());
    // With 328 units of room and tiles of 34, seven letters keep 34, but ten are cut to (328 - 36)
    // / 10 = 29.2.
    const float size = std::min(tile_size, (max_width - (n - 1) * kTileGap) / n);
    const float span = n * size + (n - 1) * kTileGap;
    // The centre of the first tile, not its edge. Five tiles of 34 span 186, so the centres run
    // from cx - 76 to cx + 76.
    const float left = cx - span / 2 + size / 2;
    const Palette colors = palette();

    for (std::size_t i = 0; i < letters.size(); ++i) {
        const float x = left + static_cast<float>(i) * (size + kTileGap);
        auto* tile = view.add(std::make_unique<Rectangle>(size, size, 7));
        tile->x = x;
        tile->y = cy;
        tile->fill = colors.tile;
        Text* letter = kit_.text(view, std::string(letters[i]), size * 0.62F, false,
                                 TextAlign::kCenter, 0, colors.tile_letter);
        // Replaces the style set by the kit with the board's font, at the same size.
        letter->set_style(TextStyle{kTileFont, size * 0.62F, false, TextAlign::kCenter, 0});
        letter->anchor_y = 0.5F;
        letter->x = x;
        letter->y = cy;
    }
    // Marked over the tiles as a found word is on the board.
    auto* strike = view.add(std::make_unique<Line>(Point{left, cy}, Point{left + span - size, cy}));
    kit_.paint(*strike, 3);
    // The colour is copied from the fill to the stroke, then made half transparent so that the
    // letters stay readable under the band.
    strike->stroke = strike->fill;
    strike->stroke.a = 0.5F;
    strike->stroke_width = size * 0.7F;
    strike->round_caps = true;
}

// Places the caption and the bar up from the bottom edge and records `footer_top_`, `bar_width_`
// and the two handles that build and tick rely on. On a screen 800 high starting at 0 the bar is
// centred at 744, the caption at 718, and `footer_top_` is 706.
void HouseCard::build_footer(Group& view, const Rect& s) {
    const Palette colors = palette();
    const float cx = s.x + s.width / 2;
    const float bar_y = s.y + s.height - 56;
    bar_width_ = s.width - 2 * (kMargin + 16);
    footer_top_ = bar_y - 38;

    Text* caption = kit_.text(view, "", 15, true, TextAlign::kCenter, 0, colors.title);
    caption->anchor_y = 0.5F;
    caption->x = cx;
    caption->y = bar_y - 26;
    caption->id = "houseCountdown";
    caption_ = caption->handle();

    auto* track = view.add(std::make_unique<Rectangle>(bar_width_, kBarHeight, kBarHeight / 2));
    track->x = cx;
    track->y = bar_y;
    track->fill = colors.track;
    auto* fill = view.add(std::make_unique<Rectangle>(0, kBarHeight, kBarHeight / 2));
    // Anchored at its left edge, so that growing `size_w` in tick extends the bar to the right
    // only.
    fill->anchor_x = 0;
    fill->x = cx - bar_width_ / 2;
    fill->y = bar_y;
    kit_.paint(*fill, dialog_style::kAccent);
    bar_fill_ = fill->handle();

    // The first reading of the countdown.
    if (auto* text = static_cast<Text*>(caption_.get())) {
        text->set_text(kit_.utils().returnLocalString(kCountdownKey, {{"seconds", seconds_left_}}));
    }
}

// Takes one second off and schedules the next step itself, so the chain stops simply by not
// scheduling. A step that arrives after the card has begun to close, or after the reward, does
// nothing.
void HouseCard::tick() {
    if (ended_ || earned_) return;
    seconds_left_ = std::max(0, seconds_left_ - 1);
    // The share already watched: after the first of the five seconds 1 - 4/5 = 0.2 of the bar is
    // filled, and at zero all of it.
    const float share =
        1.0F - static_cast<float>(seconds_left_) / static_cast<float>(kCountdownSeconds);
    if (auto* fill = static_cast<Rectangle*>(bar_fill_.get())) fill->size_w = bar_width_ * share;
    auto* caption = static_cast<Text*>(caption_.get());
    if (seconds_left_ > 0) {
        if (caption != nullptr) {
            caption->set_text(
                kit_.utils().returnLocalString(kCountdownKey, {{"seconds", seconds_left_}}));
        }
        kit_.context().scheduler.after(
            1000, [this] { tick(); }, view_);
        return;
    }
    // Set as the countdown reaches zero and not when the card closes, so closing early in the last
    // 1.2 seconds still counts as watched.
    earned_ = true;
    if (caption != nullptr) caption->set_text(kit_.local(kRewardedKey));
    kit_.context().scheduler.after(
        kEarnedShownMs, [this] { end(); }, view_);
}

// Several ways lead here, and a timer may still fire after a press, so the flag is raised before
// anything else can call back into the card.
void HouseCard::end() {
    if (ended_) return;
    ended_ = true;
    // Told before the fade, which may end this card at once when the listener shows another.
    auto on_end = params_.on_end;
    // Copied to a local like the callback, so that nothing of the card is read once the closing
    // has begun.
    const bool watched = earned_;
    close_quietly();
    if (on_end) on_end(watched);
}

nlohmann::json HouseCard::params_json() const {
    const bool daily = params_.promotion == HouseCardParams::Promotion::kDailyChallenge;
    // The callback is left out, as a function has no JSON form.
    return {{"promotion", daily ? "dailyChallenge" : "language"}, {"language", params_.language}};
}

void HouseCard::extra_state(nlohmann::json& state) const {
    state["secondsLeft"] = seconds_left_;
    state["earned"] = earned_;
}

}  // namespace lumenta
