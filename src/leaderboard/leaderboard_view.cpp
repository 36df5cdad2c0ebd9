#include "leaderboard/leaderboard_view.h"

#include <algorithm>
#include <cmath>

#include "engine/display/shapes.h"
#include "helpers/texts/text_keys.h"
#include "leaderboard/fitted_text.h"

namespace lumenta {
namespace {

using L = LeaderboardLayout;

constexpr int kListAccent = 1;
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kBlack{0, 0, 0, 1};
// Room left free at each side of a column's text.
constexpr float kColumnPadding = 4;
// The stripes behind the rows: slightly narrower than a row's pitch, so that rows read apart.
constexpr float kStripeHeight = 23;
constexpr float kStripeRadius = 4;
constexpr float kOwnBarWidth = 4;
constexpr float kTitleGap = 2;

Text* add_text(Group& into, TextMeasurer& measurer, const std::string& text, TextStyle style,
               float x, float y, float max_width, Color fill) {
    style.align = TextAlign::kCenter;
    auto* node = into.add(
        std::make_unique<Text>(measurer, fitted_text(measurer, style, text, max_width), style));
    node->x = x;
    node->y = y;
    node->fill = fill;
    return node;
}

Rectangle* add_bar(Group& into, const Rect& r, float radius) {
    auto* bar = into.add(std::make_unique<Rectangle>(r.width, r.height, radius));
    bar->x = r.x + r.width / 2;
    bar->y = r.y + r.height / 2;
    return bar;
}

// The title of the score column: the text of "score" is written to stand before a number
// ("Score: "), so its colon and the spaces around it are left off here.
std::string column_title(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == ':')) text.pop_back();
    // A no-break space (U+00A0) before a French colon.
    while (text.size() >= 2 && text.compare(text.size() - 2, 2, "\xC2\xA0") == 0) {
        text.resize(text.size() - 2);
    }
    return text;
}

void add_row(Group& into, const LeaderboardView::Deps& deps, const LeaderboardLayout& layout,
             const LeaderboardRow& row, int k, bool dark) {
    auto* group = into.add(std::make_unique<Group>());
    group->y = L::row_y(k);
    group->id = "row" + std::to_string(k);
    const float left = layout.column_centre(0) - layout.column_width(0) / 2;
    const float width = layout.column_centre(2) + layout.column_width(2) / 2 - left;
    // Stripes in two strengths, so that a long list is easy to follow across.
    auto* stripe = add_bar(*group, {left, -kStripeHeight / 2, width, kStripeHeight}, kStripeRadius);
    const float strength = k % 2 == 1 ? 1.0F : 0.7F;
    stripe->fill = dark ? Color::grey(0.16F, 0.78F * strength) : Color::grey(1, 0.72F * strength);
    if (row.own) {
        // The highlight colour is light: in light mode the player's row stands on a dark band,
        // where it reads; in dark mode on a tint of its own colour. An edge and a mark at the
        // left make it the one row that stands out.
        const Color own = LeaderboardView::kOwnColor;
        stripe->fill = dark ? Color{own.r, own.g, own.b, 0.2F} : Color::grey(0.16F, 0.92F);
        stripe->stroke = own;
        stripe->stroke_width = 1;
        auto* mark = add_bar(*group, {left, -kStripeHeight / 2, kOwnBarWidth, kStripeHeight},
                             kOwnBarWidth / 2);
        mark->fill = own;
    }

    TextStyle style;
    style.size = row.own ? LeaderboardView::kOwnTextSize : LeaderboardView::kRowTextSize;
    style.bold = row.own;
    const Color fill = row.own ? LeaderboardView::kOwnColor : (dark ? kWhite : kBlack);
    const std::string* texts[] = {&row.rank, &row.name, &row.score};
    const char* ids[] = {"rank", "name", "score"};
    for (int i = 0; i < 3; ++i) {
        Text* t = add_text(*group, deps.text, *texts[i], style, layout.column_centre(i), 0,
                           layout.column_width(i) - 2 * kColumnPadding, fill);
        t->id = ids[i];
    }
}

}  // namespace

LeaderboardView::Built LeaderboardView::draw(Group& parent, const Deps& deps,
                                             const LeaderboardLayout& layout,
                                             const std::string& name,
                                             const std::vector<LeaderboardRow>& rows) {
    Globals& utils = deps.utils;
    const bool dark = utils.isDarkMode();
    Built built;
    built.group = parent.add(std::make_unique<Group>());
    Group& g = *built.group;

    // The header bar with the leaderboard's name, which is also its text key.
    const Rect header = layout.header();
    auto* bar = add_bar(g, header, L::kCornerRadius);
    utils.setObjectColor(bar, kListAccent);
    bar->id = "header";
    std::string title = utils.returnLocalString(name);
    if (title.empty()) title = name;
    TextStyle header_style;
    header_style.size = kHeaderTextSize;
    add_text(g, deps.text, title, header_style, header.x + header.width / 2,
             header.y + header.height / 2, header.width - 4 * kColumnPadding, kWhite)
        ->id = "headerText";

    // The column titles.
    const std::string_view keys[] = {text_keys::kRank, text_keys::kName, text_keys::kScore};
    TextStyle title_style;
    title_style.size = kTitleTextSize;
    for (int i = 0; i < 3; ++i) {
        const Rect r = layout.title(i);
        // A hair of room between the three boxes, so that they read as three and not as one
        // bar with notches.
        const Rect face{r.x + (i > 0 ? kTitleGap / 2 : 0), r.y,
                        r.width - (i == 1 ? kTitleGap : kTitleGap / 2), r.height};
        auto* box = add_bar(g, face, L::kCornerRadius);
        utils.setObjectColor(box, kListAccent);
        add_text(g, deps.text, column_title(utils.returnLocalString(keys[i])), title_style,
                 r.x + r.width / 2, r.y + r.height / 2, r.width - 2 * kColumnPadding, kWhite)
            ->id = std::string("title_") + std::string(keys[i]);
    }

    // The rows, in a scrolling area with a clear background.
    const Rect area = layout.area();
    auto* scroll = g.add(std::make_unique<ScrollView>(deps.scheduler, area.width, area.height));
    scroll->x = area.x;
    scroll->y = area.y;
    scroll->id = "rows";
    built.area = scroll;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        add_row(scroll->content(), deps, layout, rows[i], static_cast<int>(i) + 1, dark);
    }
    if (rows.empty()) {
        TextStyle hint_style;
        hint_style.size = 14;
        hint_style.align = TextAlign::kCenter;
        hint_style.wrap_width = layout.column_width(1) + layout.column_width(2);
        auto* hint = scroll->content().add(std::make_unique<Text>(
            deps.text, utils.returnLocalString(text_keys::kLeaderboardEmpty), hint_style));
        hint->x = area.width / 2;
        hint->y = L::row_y(2);
        hint->fill = dark ? Color::grey(0.85F) : Color::grey(0.2F);
        hint->id = "emptyHint";
    }
    scroll->content_changed();
    if (const auto own = own_row(rows)) {
        // The player's row near the middle, with a whole row at the top of the area rather
        // than half of one.
        const float wanted = L::row_y(static_cast<int>(*own) + 1) - area.height / 2;
        const float pitch = L::kRowPitch;
        const float snapped = std::round((wanted - pitch / 2) / pitch) * pitch + pitch / 2;
        scroll->scroll_to(snapped);
    }
    return built;
}

}  // namespace lumenta
