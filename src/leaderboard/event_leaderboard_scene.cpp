/*
 * Runs the leaderboard screen around one drawing step: `refresh()` clears the list's place and
 * draws the kept list, else the spinner, else the failure line. Entering subscribes to the
 * leaderboard event and draws what is already known; the later show phase sends the request, and
 * its answer comes back through `on_leaderboard()`, which draws again. Picking another tab goes
 * through the same tabs, refresh and request steps. Leaving drops the subscription, the tabs and
 * the list, but the home button and the background stay in the view.
 */
#include "leaderboard/event_leaderboard_scene.h"

#include <nlohmann/json.hpp>

#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/scene/overlay_launcher.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/spinner.h"
#include "helpers/navigation.h"
#include "helpers/sheet_names.h"
#include "helpers/texts/text_keys.h"
#include "leaderboard/leaderboard_names.h"
#include "leaderboard/leaderboard_tabs.h"
#include "leaderboard/leaderboard_view.h"
#include "overlays/message_box_params.h"
#include "overlays/overlay_names.h"

namespace lumenta {
namespace {

constexpr int kAccent = 1;
// A finger is larger than the icon: the button takes touches on the disc around it.
constexpr float kTouchRadius = 16;
constexpr float kGlyphShare = 0.76F;
constexpr float kSpinnerSize = 30;
constexpr float kNoConnectionBoxHeight = 200;
constexpr std::string_view kHomeFrame = "home";
constexpr const char* kHomePadId = "homePad";

// Works for things that were never drawn too: a handle without a node is just emptied.
void remove(NodeHandle& handle) {
    if (Node* node = handle.get()) node->remove_self();
    handle = {};
}

}  // namespace

Rect EventLeaderboardScene::screen_rect() const {
    // The offsets are divided by the scale to get content units: an offset of 30 at scale 2 puts
    // the left edge at -15.
    const ContentArea& a = screen_.content;
    return {-a.offset_x / a.scale, -a.offset_y / a.scale, a.visible_width, a.visible_height};
}

LeaderboardLayout EventLeaderboardScene::layout() const {
    return {screen_rect(), utils_->safePixels()};
}

void EventLeaderboardScene::create(Group& view, const SceneParams& /*params*/) {
    view_ = &view;
    // The home button: the tile sheet's "home" on a disc of the accent colour, as the icons of
    // the menu's top row stand.
    const Point at = layout().home();
    auto* pad = view.add(std::make_unique<Circle>(kTouchRadius));
    pad->x = at.x;
    pad->y = at.y;
    pad->id = kHomePadId;
    utils_->setObjectColor(pad, kAccent);
    // The handler captures this pointer and not the scene, so the copy given to the icon below
    // needs nothing from the scene object.
    Globals* utils = utils_;
    pad->on_touch = [utils](Node&, const TouchEvent& e) {
        if (e.phase == TouchPhase::kBegan) utils->changeScene(scene_names::kMenu);
        return true;
    };
    const auto sheet = screen_.assets.sheet(sheet_names::kTileSheet);
    const auto frame = sheet ? sheet->getFrameIndex(kHomeFrame) : std::nullopt;
    // Without the sheet or its frame the disc alone is the button and takes the id, so "home" can
    // be found either way.
    if (!frame) {
        pad->id = kHomeId;
        return;
    }
    auto* home = view.add(std::make_unique<Sprite>(sheet, *frame));
    // 25 * 0.76 makes the icon 19 units wide, well inside the disc's diameter of 32.
    home->size_w = home->size_h = LeaderboardLayout::kHomeSize * kGlyphShare;
    home->x = at.x;
    home->y = at.y;
    // Worked out from the disc's colour laid over the stage, so the disc has to be coloured first.
    home->fill = readable_on(over(pad->fill, utils_->stage_color()));
    home->id = kHomeId;
    home->on_touch = pad->on_touch;
}

void EventLeaderboardScene::place_background() {
    // The old picture goes first, so repeated entries do not pile up backgrounds; when no new one
    // is returned, the scene stays without.
    remove(background_);
    Sprite* picture = utils_->returnBackgroundImage(*view_);
    if (picture == nullptr) return;
    const Rect s = screen_rect();
    picture->x = s.x + s.width / 2;
    picture->y = s.y + s.height / 2;
    // The home button was added in `create()`, before this picture, which would otherwise cover
    // it.
    picture->to_back();
    background_ = picture->handle();
}

void EventLeaderboardScene::show(ScenePhase phase, const SceneParams& params) {
    if (phase == ScenePhase::kWill) {
        // `relayout()` passes empty params; the cast then gives null and the current board is
        // kept.
        if (const auto* given = std::any_cast<LeaderboardParams>(&params);
            given != nullptr && !given->leaderboard.empty()) {
            leaderboard_ = given->leaderboard;
        }
        screen_.stage.background = utils_->stage_color();
        place_background();
        // The colour set or the mode may have changed since the last visit: the button
        // follows them.
        Node* pad = nullptr;
        // `create()` adds the disc before its icon, so `pad` is set by the time the icon is
        // reached and needs its new colour.
        for (const auto& child : view_->children()) {
            if (child->id == kHomePadId) {
                pad = child.get();
                utils_->setObjectColor(pad, kAccent);
            } else if (child->id == kHomeId && pad != nullptr) {
                child->fill = readable_on(over(pad->fill, utils_->stage_color()));
            }
        }
        subscription_ = utils_->eventDispatcher().subscribe(
            AppEventName::kLeaderboard, [this](const AppEvent& e) {
                if (const auto* ready = std::get_if<LeaderboardReadyEvent>(&e)) {
                    on_leaderboard(*ready);
                }
            });
        // Has to be set before `refresh()`, which only clears while the scene is not shown.
        shown_ = true;
        failed_ = false;
        build_tabs();
        // A kept list is drawn before the fade in, so that the screen arrives whole.
        refresh();
        return;
    }
    // Reached in the phase after the entry, so the no-connection box or the spinner comes up once
    // the scene's own drawing is done.
    request();
}

void EventLeaderboardScene::hide(ScenePhase phase) {
    if (phase != ScenePhase::kWill) return;
    subscription_ = {};
    shown_ = false;
    remove(tabs_);
    clear_list();
}

void EventLeaderboardScene::build_tabs() {
    remove(tabs_);
    Group* tabs = LeaderboardTabs::build(*view_, *utils_, screen_.text, layout(), leaderboard_,
                                         [this](const std::string& name) { pick(name); });
    tabs_ = tabs->handle();
}

void EventLeaderboardScene::pick(const std::string& name) {
    // Touching the current tab does nothing, so it does not repeat a failed request either.
    if (name == leaderboard_) return;
    leaderboard_ = name;
    failed_ = false;
    // Rebuilt on a later turn: the touch that picked the tab is still running on it.
    screen_.scheduler.after(
        0,
        [this] {
            // The scene may have been hidden between the touch and this turn. Refreshing before
            // the request takes the other board's list away even when `request()` stops for lack
            // of a connection.
            if (!shown_) return;
            build_tabs();
            refresh();
            request();
        },
        view_->handle());
}

void EventLeaderboardScene::request() {
    // A kept list is never asked for again, whereas a failed board has none and is tried anew on
    // the next visit or pick.
    if (!shown_ || utils_->leaderboards().find(leaderboard_) != nullptr) return;
    if (!utils_->networkConnection()) {
        MessageBoxParams p;
        p.header = utils_->returnLocalString(text_keys::kInfo);
        p.subHeader = utils_->returnLocalString(text_keys::kNoConnection);
        p.icon = std::string(overlay_icons::kInfo);
        p.cancelText = utils_->returnLocalString(text_keys::kOk);
        p.showActionButton = false;
        p.boxHeight = kNoConnectionBoxHeight;
        OverlayLauncher(screen_.scenes, screen_.scheduler).show(overlay_names::kLevelEnd, p);
        return;
    }
    utils_->retrieveLeaderboard(leaderboard_);
    // Draws once more now that the request is out, so that the spinner shows as soon as the board
    // counts as pending.
    refresh();
}

void EventLeaderboardScene::clear_list() {
    remove(list_);
    remove(spinner_);
    remove(message_);
    // This plain pointer belongs to the list just removed; left set, it would have `dump_state()`
    // read the scroll position of a node that is gone.
    area_ = nullptr;
    drawn_.reset();
    rows_.clear();
}

void EventLeaderboardScene::refresh() {
    clear_list();
    if (!shown_) return;
    const LeaderboardLayout l = layout();
    const Rect area = l.area();
    // A kept list wins over a pending request and over `failed_`, so neither hides rows that are
    // already there.
    if (const auto* list = utils_->leaderboards().find(leaderboard_)) {
        rows_ = rows_of(*list, utils_->olvarUserId());
        const LeaderboardView::Built built = LeaderboardView::draw(
            *view_, {*utils_, screen_.text, screen_.scheduler}, l, leaderboard_, rows_);
        list_ = built.group->handle();
        area_ = built.area;
        drawn_ = leaderboard_;
        return;
    }
    const bool dark = utils_->isDarkMode();
    if (utils_->leaderboards().pending(leaderboard_)) {
        auto* spinner = view_->add(std::make_unique<Spinner>(
            screen_.scheduler, kSpinnerSize, dark ? Color::grey(0.85F) : Color::grey(0.3F)));
        spinner->x = l.centre_x();
        spinner->y = area.y + area.height / 3;
        spinner->id = "spinner";
        spinner->start();
        spinner_ = spinner->handle();
        return;
    }
    // With no list, no request out and no failure, as after the no-connection box, the area stays
    // empty.
    if (failed_) {
        TextStyle style;
        style.size = 15;
        style.align = TextAlign::kCenter;
        style.wrap_width = area.width * 0.8F;
        auto* line = view_->add(std::make_unique<Text>(
            screen_.text, utils_->returnLocalString(text_keys::kLeaderboardUnavailable), style));
        line->x = l.centre_x();
        line->y = area.y + area.height / 3;
        line->fill = dark ? Color::grey(0.85F) : Color::grey(0.2F);
        line->id = "unavailable";
        message_ = line->handle();
    }
}

void EventLeaderboardScene::on_leaderboard(const LeaderboardReadyEvent& event) {
    // A list of the other board (asked for before the player switched tabs) is kept by the
    // hub for when its tab is picked.
    if (!shown_ || event.leaderboardName != leaderboard_) return;
    // Set before drawing, since `refresh()` reads it to choose the failure line; a good answer
    // clears an earlier failure.
    failed_ = event.isError;
    refresh();
}

nlohmann::json EventLeaderboardScene::dump_state() const {
    nlohmann::json rows = nlohmann::json::array();
    for (const LeaderboardRow& row : rows_) {
        rows.push_back(
            {{"rank", row.rank}, {"name", row.name}, {"score", row.score}, {"own", row.own}});
    }
    nlohmann::json state = {
        {"leaderboard", leaderboard_},
        {"shown", drawn_ ? nlohmann::json(*drawn_) : nlohmann::json()},
        {"pending", utils_->leaderboards().pending(leaderboard_)},
        {"rows", std::move(rows)},
        {"failed", failed_},
    };
    // The scroll values are given only while a list is drawn; with the spinner or the failure line
    // both fields are absent.
    if (area_ != nullptr) {
        state["scroll"] = area_->scroll();
        state["maxScroll"] = area_->max_scroll();
    }
    return state;
}

}  // namespace lumenta
