/*
 * Assembles the logo and buttons of the menu's main part and hands back pointers, handles and
 * button records for the scene to keep. The logo is placed first, because its measured size feeds
 * MenuLayout; then build_play or build_grid describes the buttons to one Builder. The Builder adds
 * each shadow and button to the group, wires the press callback and collects the records, which
 * are moved out at the end. Children go in back to front, so the order of calls is also the
 * drawing order.
 */
#include "shell/menu/main_group.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "engine/display/shapes.h"
#include "engine/widgets/push_button.h"
#include "helpers/texts/text_keys.h"
#include "services/saved_keys.h"
#include "shell/menu/menu_names.h"

namespace lumenta {
namespace {

namespace n = menu_names;

constexpr int kAccent = 1;
constexpr Color kBlack{0, 0, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kLanguagesFace = Color::grey(0.6F);
constexpr float kBadgeOutline = 1;
constexpr float kShadowDrop = 3;
constexpr Color kShadow{0, 0, 0, 0.14F};

// The mark of today's finished challenge: a green disc with a white tick on the button's
// right end, outlined in white so it stands off any face.
constexpr float kMarkRadius = 12;
constexpr Color kMarkColor{0.13F, 0.62F, 0.36F, 1};

// Call this after the button is in the group, or the button would cover the mark. The offsets use
// kButtonWidth, so the mark fits only buttons of that width, which both callers use.
NodeHandle add_daily_mark(Group& into, const PushButton& button) {
    auto* mark = into.add(std::make_unique<Group>());
    mark->id = std::string(n::kDailyDoneMark);
    // With the button at (0, 0) the mark's centre is (71, -13.5), so the disc of radius 12 reaches
    // x = 83 and y = -25.5, 8 units past the right and top edges.
    mark->x = button.x + MenuLayout::kButtonWidth / 2 - 4;
    mark->y = button.y - MenuLayout::kButtonHeight / 2 + 4;
    auto* disc = mark->add(std::make_unique<Circle>(kMarkRadius));
    disc->fill = kMarkColor;
    disc->stroke = kWhite;
    disc->stroke_width = 2;
    // Points are relative to the disc's centre with y downwards: a short stroke down to the right,
    // then the added third point draws the long stroke up.
    auto* tick = mark->add(std::make_unique<Line>(Point{-5.5F, 0.5F}, Point{-1.5F, 4.5F}));
    tick->points.push_back({5.5F, -4});
    tick->stroke = kWhite;
    tick->stroke_width = 2.5F;
    return mark->handle();
}

// A missing or non-text value counts as not done. The saved day is compared with today's, so
// yesterday's stops matching without being cleared.
bool daily_done_today(Globals& utils) {
    const auto done = utils.getValue(saved_keys::kDailyChallengeDone);
    return done && done->is_text() && done->text() == utils.today();
}

// Works byte by byte, which is enough for codes such as "es", giving "ES". The unsigned char
// parameter matters, as std::toupper is undefined for most negative values.
std::string upper(std::string code) {
    std::transform(code.begin(), code.end(), code.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return code;
}

// Builds buttons into one group and keeps their records.
class Builder {
  public:
    // Only addresses are kept, that of `press` included, so a Builder must not outlive the call
    // that made it; build() uses it as a local.
    Builder(Group& group, Globals& utils, TextMeasurer& text,
            const std::function<void(const MainGroup::Button&)>& press)
        : group_(&group), utils_(&utils), text_(&text), press_(&press) {}

    // A rounded button in colour 1 (or `face`) with its label.
    PushButton* button(MainGroup::Button record, Point centre, float width, float radius,
                       TextStyle label_style, Color label_color,
                       std::optional<Color> face = std::nullopt) {
        PushButton::Look look;
        look.width = width;
        look.height = MenuLayout::kButtonHeight;
        look.corner_radius = radius;
        look.label_color = label_color;
        look.label_style = std::move(label_style);
        return add(std::move(record), centre, look, face);
    }

    // The round badge with the game language on a button's left end.
    PushButton* badge(MainGroup::Button record, Point centre) {
        PushButton::Look look;
        look.shape = PushButton::Shape::kCircle;
        // A diameter of 40 against a button height of 35, so the badge sticks out 2.5 above and
        // below.
        look.width = look.height = 2 * MenuLayout::kBadgeRadius;
        look.label_color = kWhite;
        look.label_style = TextStyle{"", 20, false, TextAlign::kCenter, 0};
        PushButton* b = add(std::move(record), centre, look, std::nullopt);
        // The face exists only once add() has made the button, so the outline is set afterwards.
        b->face().stroke = kWhite;
        b->face().stroke_width = kBadgeOutline;
        return b;
    }

    std::vector<MainGroup::Button> take() { return std::move(buttons_); }
    Group& group() { return *group_; }

  private:
    PushButton* add(MainGroup::Button record, Point centre, const PushButton::Look& look,
                    std::optional<Color> face) {
        add_shadow(look, centre);
        auto* b = group_->add(std::make_unique<PushButton>(*text_, record.id, record.label, look));
        if (face) {
            b->face().fill = *face;
        } else {
            // The face gets its colour here, which must come before the label is fitted to it and
            // before its fill is copied into the record.
            utils_->setObjectColor(&b->face(), kAccent);
        }
        // Black or white, whichever reads on the face over the stage.
        b->fit_label_to_face(utils_->stage_color());
        b->x = centre.x;
        b->y = centre.y;
        // Filled in before the callback copies the record, so a press passes on node and face too.
        // The move into buttons_ comes last, since the callback needs the strings intact.
        record.node = b->handle();
        record.face = b->face().fill;
        // A copy of the callback: the buttons outlive the call that built them.
        b->on_press = [press = *press_, record](PushButton&) { press(record); };
        buttons_.push_back(std::move(record));
        return b;
    }

    // A soft shadow a little below the button, so that it stands off the background.
    void add_shadow(const PushButton::Look& look, Point centre) {
        std::unique_ptr<Node> shadow;
        if (look.shape == PushButton::Shape::kCircle) {
            shadow = std::make_unique<Circle>(look.width / 2);
        } else {
            // A negative radius means fully round ends: half the height, 17.5 for a height of 35.
            // Radii of 0 and up are used as given.
            const float radius = look.corner_radius < 0 ? look.height / 2 : look.corner_radius;
            shadow = std::make_unique<Rectangle>(look.width, look.height, radius);
        }
        shadow->x = centre.x;
        // y grows downwards, so a 3-unit strip of shadow shows under the button's lower edge.
        shadow->y = centre.y + kShadowDrop;
        shadow->fill = kShadow;
        group_->add(std::move(shadow));
    }

    Group* group_;
    Globals* utils_;
    TextMeasurer* text_;
    const std::function<void(const MainGroup::Button&)>* press_;
    std::vector<MainGroup::Button> buttons_;
};

MainGroup::Button entry(std::string id, std::string label, MainGroup::Action action,
                        std::optional<GameType> type) {
    MainGroup::Button b;
    b.id = std::move(id);
    b.label = std::move(label);
    b.action = action;
    b.gameTypeId = type;
    return b;
}

TextStyle bold(float size) {
    return TextStyle{"", size, true, TextAlign::kCenter, 0};
}

// The four game buttons share the game language as id, so the id alone does not tell them apart;
// gameTypeId separates the wide ones from each other and from the badges. Each badge is added
// after its wide button so that it lies over the left end.
NodeHandle build_play(Builder& b, Globals& utils, const MenuLayout::Play& at) {
    using Action = MainGroup::Action;
    const std::string game = utils.returnGameLanguage();
    const float w = MenuLayout::kButtonWidth;
    const float r = MenuLayout::kButtonRadius;
    b.button(entry(game, utils.returnLocalString(text_keys::kPlay), Action::kStartGame,
                   GameType::kClassic),
             at.play, w, r, bold(20), kBlack);
    b.badge(entry(game, upper(game), Action::kStartGame, GameType::kLastPlayed), at.play_badge);
    b.button(entry(game, utils.returnLocalString(text_keys::kNoList), Action::kStartGame,
                   GameType::kNoList),
             at.no_list, w, r, bold(20), kBlack);
    b.badge(entry(game, upper(game), Action::kStartGame, GameType::kLastPlayed), at.no_list_badge);
    PushButton* daily = b.button(
        entry(std::string(n::kDailyChallenge), utils.returnLocalString(text_keys::kDailyChallenge),
              Action::kDailyChallenge, std::nullopt),
        at.dailyChallenge, w, r, bold(15), kBlack);
    // The one button here with a fixed face, so it stays grey whatever the accent colour is.
    b.button(
        entry(std::string(n::kChangeLanguage), utils.returnLocalString(text_keys::kLanguagesHead),
              Action::kChangeLanguage, std::nullopt),
        at.languages, w, r, bold(15), kWhite, kLanguagesFace);
    // An empty handle tells the caller that there is no mark.
    return daily_done_today(utils) ? add_daily_mark(b.group(), *daily) : NodeHandle{};
}

NodeHandle build_grid(Builder& b, Globals& utils, const MenuLayout::Grid& at) {
    using Action = MainGroup::Action;
    // In the grid's order: es and fr, en and pt, it and ca.
    const std::array<std::pair<std::string_view, std::string_view>, 6> languages = {{
        {"es", text_keys::kSpanish},
        {"fr", text_keys::kFrench},
        {"en", text_keys::kEnglish},
        {"pt", text_keys::kPortuguese},
        {"it", text_keys::kItalian},
        {"ca", text_keys::kCatalan},
    }};
    // The table and at.languages share one index, so both must keep the same order: i = 3 is "pt",
    // placed right in the second row.
    for (std::size_t i = 0; i < languages.size(); ++i) {
        b.button(
            entry(std::string(languages[i].first), utils.returnLocalString(languages[i].second),
                  Action::kStartGame, std::nullopt),
            at.languages[i], at.button_width, MenuLayout::kGridRadius,
            TextStyle{"", 15, false, TextAlign::kCenter, 0}, kWhite);
    }
    PushButton* daily = b.button(
        entry(std::string(n::kDailyChallenge), utils.returnLocalString(text_keys::kDailyChallenge),
              Action::kDailyChallenge, std::nullopt),
        at.dailyChallenge, MenuLayout::kButtonWidth, MenuLayout::kButtonRadius, bold(12), kBlack);
    return daily_done_today(utils) ? add_daily_mark(b.group(), *daily) : NodeHandle{};
}

}  // namespace

// The returned group and logo belong to the view's tree, so their pointers hold only until the
// group is removed; a caller that keeps them should take handles.
MainGroup::Built MainGroup::build(Group& view, Globals& utils, TextMeasurer& text,
                                  MenuLayout::Kind kind, const Rect& screen,
                                  const std::function<void(const Button&)>& on_press) {
    Built built;
    built.group = view.add(std::make_unique<Group>());
    const float cx = screen.x + screen.width / 2;

    TextStyle logo_style;
    logo_style.font = std::string(n::kLogoFont);
    logo_style.size = MenuLayout::kLogoSize;
    logo_style.align = TextAlign::kCenter;
    auto* logo =
        built.group->add(std::make_unique<Text>(text, std::string(n::kLogoText), logo_style));
    const Point at = MenuLayout::logo_centre(kind, cx, screen.y, screen.height, utils.safePixels());
    logo->x = at.x;
    logo->y = at.y;
    logo->fill = logo_color(utils.isDarkMode());
    logo->id = std::string(n::kLogo);
    built.logo = logo;

    Builder builder(*built.group, utils, text, on_press);
    if (kind == MenuLayout::Kind::kPlay) {
        built.daily_mark = build_play(builder, utils, MenuLayout::play(cx, at.y, logo->height()));
    } else {
        built.daily_mark =
            build_grid(builder, utils, MenuLayout::grid(cx, at.y, logo->height(), logo->width()));
    }
    built.buttons = builder.take();
    return built;
}

}  // namespace lumenta
