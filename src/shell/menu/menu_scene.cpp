/*
 * Runs the menu scene, from building its nodes to acting on presses and on the answers of
 * overlays. create() sets view_ and lays out the background and top row; show() adds the main
 * group before the fade in. Presses become scene changes or overlays, and what the player picks
 * there returns through overlayAction, which redraws the menu or starts the daily challenge. Parts
 * are kept as handles and replaced whole, the old node being removed before a new one is added.
 */
#include "shell/menu/menu_scene.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/scene/overlay_timing.h"
#include "game/game_params.h"
#include "helpers/navigation.h"
#include "helpers/texts/text_keys.h"
#include "leaderboard/event_leaderboard_scene.h"
#include "overlays/message_box_params.h"
#include "overlays/overlay_names.h"
#include "overlays/setting/setting_overlay.h"
#include "overlays/setting/setting_params.h"
#include "services/saved_keys.h"
#include "shell/menu/chooser_lists.h"
#include "shell/menu/menu_messages.h"
#include "shell/menu/menu_names.h"
#include "shell/menu/notification_permission.h"

namespace lumenta {
namespace {

namespace n = menu_names;

double round2(float v) {
    return std::round(static_cast<double>(v) * 100.0) / 100.0;
}

nlohmann::json bounds_json(const Node& node) {
    const Rect r = node.content_bounds();
    return {{"x", round2(r.x)},
            {"y", round2(r.y)},
            {"width", round2(r.width)},
            {"height", round2(r.height)}};
}

}  // namespace

// overlays_ is built from the member context_, so context_ has to be declared before it in the
// class. The lambda holds `utils` by reference, so that object must outlive the scene.
MenuScene::MenuScene(Globals& utils, const ScreenContext& context)
    : utils_(&utils),
      context_(context),
      overlays_(context_.scenes, context_.scheduler),
      challenge_([&utils] { return utils.getTable(n::kChallengeFile); }, utils.random()) {}

Rect MenuScene::screen() const {
    const ContentArea& a = context_.content;
    // The offsets are divided by the scale to reach content units, while the visible sizes are
    // taken as they are: an offset of 40 at scale 2 gives x = -20.
    return {-a.offset_x / a.scale, -a.offset_y / a.scale, a.visible_width, a.visible_height};
}

void MenuScene::create(Group& view, const SceneParams& /*params*/) {
    view_ = &view;
    NotificationPermission::request(context_.device, utils_->log());
    place_background();
    build_top_row();
}

void MenuScene::build_top_row() {
    if (Node* old = top_group_.get()) old->remove_self();
    auto* top = view_->add(std::make_unique<Group>());
    top_group_ = top->handle();
    const Rect s = screen();
    top_row_ = TopRow::build(*top, *utils_, context_.assets, s.x + s.width / 2,
                             [this](const std::string& id) { on_top_row(id); });
}

void MenuScene::relayout() {
    if (view_ == nullptr) return;
    place_background();
    build_top_row();
    // The main group goes over the top row, as when the menu is shown.
    build_main_group();
    apply_dark_mode();
}

void MenuScene::place_background() {
    if (Node* old = background_.get()) old->remove_self();
    // Cleared at once, so that a null picture below leaves no stale handle for apply_dark_mode or
    // dump_state.
    background_ = {};
    Sprite* picture = utils_->returnBackgroundImage(*view_);
    if (picture == nullptr) return;
    const Rect s = screen();
    picture->x = s.x + s.width / 2;
    picture->y = s.y + s.height / 2;
    // On a later call the top row and main group are already in the view and would otherwise lie
    // under the picture.
    picture->to_back();
    background_ = picture->handle();
}

void MenuScene::show(ScenePhase phase, const SceneParams& /*params*/) {
    // Built before the fade in, so the menu arrives whole rather than filling in after it.
    if (phase != ScenePhase::kWill) return;
    utils_->leaveBreadcrumb(n::kMenuInBreadcrumb);
    apply_dark_mode();
    // Built anew on each showing, so settings saved meanwhile, such as another game language, take
    // effect.
    build_main_group();
}

void MenuScene::hide(ScenePhase phase) {
    if (phase == ScenePhase::kWill) utils_->leaveBreadcrumb(n::kMenuOutBreadcrumb);
}

// Recolours the stage, logo and picture in place. Button labels were fitted to the stage colour
// when built, so a change of mode needs build_main_group() as well.
void MenuScene::apply_dark_mode() {
    const bool dark = utils_->isDarkMode();
    context_.stage.background = utils_->stage_color();
    if (auto* logo = static_cast<Text*>(logo_.get())) logo->fill = MainGroup::logo_color(dark);
    // The picture keeps its frame and takes the tint of the mode.
    if (auto* picture = static_cast<Sprite*>(background_.get())) utils_->tint_background(*picture);
}

void MenuScene::build_main_group() {
    // The old group takes its logo, buttons and mark with it, so the handles to them are replaced
    // below before centre_vertically() reads any.
    if (Node* old = main_group_.get()) old->remove_self();
    layout_ = MenuLayout::kind_for(utils_->getValue(saved_keys::kOriginalMenu));
    MainGroup::Built built =
        MainGroup::build(*view_, *utils_, context_.text, layout_, screen(),
                         [this](const MainGroup::Button& button) { on_button(button); });
    main_group_ = built.group->handle();
    logo_ = built.logo->handle();
    buttons_ = std::move(built.buttons);
    daily_mark_ = built.daily_mark;
    ++builds_;
    centre_vertically();
}

// In landscape, moves the top row and main group down together so that the free space above and
// below is even; in other forms both stay at y = 0.
void MenuScene::centre_vertically() {
    Node* top = top_group_.get();
    Node* main = main_group_.get();
    if (top == nullptr || main == nullptr) return;
    // Reset first, or the bounds could include an earlier lift and the next one would come out too
    // small.
    top->y = 0;
    main->y = 0;
    if (context_.content.form() != ScreenForm::kLandscape) return;
    float first = 0;
    float last = 0;
    bool any = false;
    // Widens the span from first to last to cover a node. `any` lets the first node set both ends,
    // as starting from 0 would pull the span towards the top.
    const auto take = [&](const Node* node) {
        if (node == nullptr) return;
        const Rect r = node->content_bounds();
        first = any ? std::min(first, r.y) : r.y;
        last = any ? std::max(last, r.bottom()) : r.bottom();
        any = true;
    };
    // Shadows and the daily mark are not measured, so they do not affect the centring.
    for (const TopRow::Icon& icon : top_row_) take(icon.node.get());
    take(logo_.get());
    for (const MainGroup::Button& b : buttons_) take(b.node.get());
    if (!any) return;
    const Rect s = screen();
    // Half the difference between the space below and above: with the screen from 0 to 320 and
    // content from 28 to 270, (50 - 28) / 2 = 11 leaves 39 on both sides.
    const float lift = std::floor((s.bottom() - last - (first - s.y)) / 2);
    // Zero or less means the content already sits centred or low, or is too tall; it is never
    // moved up.
    if (lift <= 0) return;
    top->y = lift;
    main->y = lift;
}

void MenuScene::reload() {
    Scheduler& scheduler = context_.scheduler;
    const NodeHandle view = view_->handle();
    // The rebuild waits for the fade out, so the swap happens while the view is invisible. The
    // view travels as a handle, not a pointer, because the second fade starts only later.
    scheduler.fade(view, 0, kReloadHalfMs, [this, &scheduler, view] {
        build_main_group();
        scheduler.fade(view, 1, kReloadHalfMs);
    });
}

void MenuScene::on_top_row(const std::string& id) {
    if (id == n::kCup) {
        if (!utils_->networkConnection()) {
            show_no_connection(false);
        } else {
            open_leaderboard();
        }
        utils_->leaveBreadcrumb(n::kLeaderboardInBreadcrumb);
    } else if (id == n::kSetting2) {
        open_settings({utils_->gameSettings().settings, std::nullopt, {}}, false);
    } else if (id == n::kPrivacy) {
        PrivacyParams p;
        p.header = utils_->returnLocalString(text_keys::kPrivacyPolicy);
        // The key is the prefix plus the platform's name, so each platform needs its own text
        // under such a key.
        p.subHeader = utils_->returnLocalString(std::string(text_keys::kPrivacyPrefix) +
                                                std::string(utils_->platform()));
        utils_->logEvent(n::kPrivacyEvent, {{"phase", std::string(n::kPrivacyShowPhase)}});
        utils_->leaveBreadcrumb(n::kPrivacyInBreadcrumb);
        overlays_.show(overlay_names::kPrivacy, p);
    } else if (id == n::kHelp) {
        overlays_.show(overlay_names::kContactUs);
    }
}

void MenuScene::open_leaderboard() {
    // On "ios" and "google" the platform's own game service shows its leaderboard screen; every
    // other platform, and a phone build without the service, shows the game's own scene.
    if (utils_->show_platform_leaderboards()) return;
    utils_->changeScene(scene_names::kEventLeaderboard,
                        LeaderboardParams{std::string(n::kDefaultLeaderboard)});
}

void MenuScene::on_button(const MainGroup::Button& button) {
    switch (button.action) {
        case MainGroup::Action::kStartGame:
            start_game(button.id, button.gameTypeId);
            return;
        case MainGroup::Action::kDailyChallenge:
            offer_daily_challenge();
            return;
        case MainGroup::Action::kChangeLanguage: {
            // Without a languages row in the settings, the press does nothing.
            const SettingsRow* row =
                SettingsRow::find(utils_->gameSettings().settings, n::kLanguagesRow);
            // The languages page, with the whole list above it for its back arrow.
            if (row != nullptr) {
                open_settings({row->data,
                               row->nameDescription,
                               {{utils_->gameSettings().settings, std::nullopt}}},
                              true);
            }
            return;
        }
    }
}

void MenuScene::start_game(const std::string& language, std::optional<GameType> type) {
    GameParams p;
    p.language = language;
    p.type = type;
    p.starNumber = 0;
    utils_->changeScene(scene_names::kGame, p);
}

// The challenge offered here is taken up again through held() when "go" comes back and
// start_daily_challenge() runs. A null offer becomes the error notice, shown in the same overlay.
void MenuScene::offer_daily_challenge() {
    if (const DailyChallenge* challenge = challenge_.offer()) {
        overlays_.show(overlay_names::kLevelEnd,
                       MenuMessages::challenge_offer(
                           *utils_, challenge->description(utils_->returnLanguage())));
    } else {
        overlays_.show(overlay_names::kLevelEnd, MenuMessages::challenge_error(*utils_));
    }
}

void MenuScene::start_daily_challenge() {
    const DailyChallenge* challenge = challenge_.held();
    if (challenge == nullptr) return;
    // The interface language, not the saved game language of the play buttons: the description was
    // shown in it, and the words must match.
    const std::string language = utils_->returnLanguage();
    GameParams p;
    p.language = language;
    p.starNumber = challenge->stars;
    p.words = challenge->words_in(language);
    utils_->changeScene(scene_names::kGame, p);
    utils_->logEvent(n::kGameEvent, {{"type", std::string(n::kDailyChallengeType)}});
}

// Takes the page by value and moves its parts into the parameters. With `after_close` the overlay
// waits for one that is still closing, as when called from overlayAction.
void MenuScene::open_settings(SettingsSubList page, bool after_close) {
    SettingParams p;
    p.gridItems = std::move(page.rows);
    p.title = std::move(page.title);
    p.above = std::move(page.above);
    p.cancelText = utils_->returnLocalString(text_keys::kOk);
    if (after_close) {
        overlays_.show_after_close(SettingOverlay::kName, p, view_->handle());
    } else {
        overlays_.show(SettingOverlay::kName, p);
    }
}

void MenuScene::show_no_connection(bool after_close) {
    const MessageBoxParams p = MenuMessages::no_connection(*utils_);
    if (after_close) {
        overlays_.show_after_close(overlay_names::kLevelEnd, p, view_->handle());
    } else {
        overlays_.show(overlay_names::kLevelEnd, p);
    }
}

void MenuScene::open_chooser(const SettingsRow& row) {
    std::optional<ThemesParams> params =
        ChooserLists::for_row(row, utils_->gameSettings(), utils_->account_inventory());
    if (!utils_->networkConnection() || !params) {
        // Offline, or a list in a record the hub does not hold (no account): the player is
        // told that what they asked for cannot be reached now.
        show_no_connection(false);
        return;
    }
    params->cancelText = utils_->returnLocalString(text_keys::kOk);
    // The row's name decides which value in use serves as the fallback; other names leave it as
    // for_row set it.
    if (row.name == n::kColorAction) {
        utils_->setObjectColor(nullptr, 1);  // resolves the set in use
        params->fallback_choice = utils_->currentColor();
    } else if (row.name == n::kGameLanguageAction) {
        params->fallback_choice = utils_->returnGameLanguage();
    } else if (row.name == n::kUiLanguageAction) {
        params->fallback_choice = utils_->returnLanguage();
    }
    overlays_.show(row.where.value_or(std::string(n::kThemesOverlay)), *params);
}

// The type of `entry` is tried before `id`, so a sub-list opens whatever id came with it. any_cast
// on a pointer gives null for another type instead of throwing.
void MenuScene::overlayAction(const std::string& id, const std::optional<std::string>& /*subId*/,
                              const OverlayEntry& entry) {
    if (const auto* sub_list = std::any_cast<SettingsSubList>(&entry)) {
        open_settings(*sub_list, true);
        return;
    }
    if (id == n::kSettingsAction) {
        const auto* row = std::any_cast<SettingsRow>(&entry);
        // All four conditions must hold. A row without `where` counts as "", so it falls through
        // to the refresh below.
        const bool opens_chooser = row != nullptr && row->type == SettingsRow::Type::kReDirect &&
                                   ChooserLists::names_a_list(*row) &&
                                   row->where.value_or("") == n::kThemesOverlay;
        if (opens_chooser) {
            // The row is copied because `entry` is only a reference and may be gone once the delay
            // is over.
            context_.scheduler.after(
                overlay_timing::kFollowUpDelayMs, [this, chosen = *row] { open_chooser(chosen); },
                view_->handle());
            return;
        }
        // Stage, logo and picture change at once; reload() then rebuilds the buttons after its
        // fade out.
        apply_dark_mode();
        reload();
        return;
    }
    // Colour and languages are fixed into the buttons when they are built, so these need a
    // rebuild; a new background needs only the picture replaced.
    if (id == n::kColorAction || id == n::kGameLanguageAction || id == n::kUiLanguageAction) {
        reload();
    } else if (id == n::kBackgroundAction) {
        place_background();
    } else if (id == n::kDailyChallengeAction) {
        start_daily_challenge();
    }
}

nlohmann::json MenuScene::dump_state() const {
    nlohmann::json buttons = nlohmann::json::array();
    for (const MainGroup::Button& b : buttons_) {
        const Node* node = b.node.get();
        // A button whose node is gone is left out, so the array can be shorter than buttons_.
        if (node == nullptr) continue;
        nlohmann::json j = bounds_json(*node);
        j["id"] = b.id;
        j["label"] = b.label;
        j["color"] = to_hex(b.face);
        if (b.action == MainGroup::Action::kStartGame) {
            // Null for the language buttons, which have no type; buttons with other actions leave
            // out the key altogether.
            j["gameTypeId"] = b.gameTypeId
                                  ? nlohmann::json(std::string(game_type_name(*b.gameTypeId)))
                                  : nlohmann::json();
            j["starNumber"] = b.starNumber;
        }
        buttons.push_back(std::move(j));
    }
    nlohmann::json top = nlohmann::json::array();
    for (const TopRow::Icon& icon : top_row_) {
        if (const Node* node = icon.node.get()) {
            nlohmann::json j = bounds_json(*node);
            j["id"] = icon.id;
            j["frame"] = icon.frame;
            top.push_back(std::move(j));
        }
    }
    nlohmann::json logo;
    if (const auto* text = static_cast<const Text*>(logo_.get())) {
        logo = bounds_json(*text);
        logo["text"] = text->text();
        logo["color"] = to_hex(text->fill);
    }
    nlohmann::json challenge;
    if (const DailyChallenge* held = challenge_.held()) {
        // Relies on held_index() having a value whenever held() is not null.
        challenge = {{"index", *challenge_.held_index()},
                     {"stars", held->stars},
                     {"description", held->description(utils_->returnLanguage())}};
    }
    return {{"layout", layout_ == MenuLayout::Kind::kPlay ? "play" : "languageGrid"},
            {"gameLanguage", utils_->returnGameLanguage()},
            {"uiLanguage", utils_->returnLanguage()},
            {"logo", std::move(logo)},
            {"buttons", std::move(buttons)},
            {"topRow", std::move(top)},
            {"background", background_.get() != nullptr},
            {"backgroundTint", background_.get() != nullptr
                                   ? nlohmann::json(to_hex(background_.get()->fill))
                                   : nlohmann::json()},
            {"dailyChallenge", std::move(challenge)},
            {"dailyDone", daily_mark_.get() != nullptr},
            {"builds", builds_}};
}

}  // namespace lumenta
