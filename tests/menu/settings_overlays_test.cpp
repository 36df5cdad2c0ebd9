// The settings and themes overlays over the menu: switches saved at once with their warnings
// and visibility rules, category rows, the background list with its scrolling, and the
// inventory refresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "menu/menu_app.h"
#include "overlays/overlay_registry.h"
#include "overlays/setting/setting_params.h"
#include "overlays/themes/themes_params.h"
#include "services/event_dispatcher.h"

namespace lumenta {
namespace {

using testing::MenuApp;

// The row of this name in the overlay's dump, or null.
nlohmann::json row(const nlohmann::json& overlay, const std::string& name) {
    // Settings rows are looked up by their "name" and rows without one by their "key", so one
    // helper serves both overlays. A row with neither reads as "" and matches no real name. The
    // match is returned as a copy, which stays as it was when the app moves on.
    for (const auto& r : overlay["rows"]) {
        if (r.value("name", r.value("key", "")) == name) return r;
    }
    return nullptr;
}

// The field must be present in every row, because a const json does not allow indexing a missing
// key. Settings rows use the default; the themes tests pass "key".
std::vector<std::string> names(const nlohmann::json& overlay, const char* field = "name") {
    std::vector<std::string> out;
    for (const auto& r : overlay["rows"]) out.push_back(r[field]);
    return out;
}

// The same description serves every row, since the tests tell rows apart by name alone. hideFor
// keeps its default, so only showFor decides whether such a row is seen.
SettingsRow switch_row(std::string name, std::vector<std::string> show_for = {}) {
    SettingsRow r;
    r.name = std::move(name);
    r.nameDescription = "settingSound";
    r.showFor = std::move(show_for);
    return r;
}

// Opens an overlay directly on the engine, without a touch on the menu, so a test can pass
// parameters of its own. The wait lets it come up before the caller reads app.overlay().
void show(MenuApp& app, const char* name, SceneParams params) {
    app.engine().scenes().show_overlay(name, std::move(params), true, 400);
    app.run("wait 500");
}

// Walks through both kinds of row: "sound" has no saved value and no warning, "englishDefinitions"
// has both. Each touch is checked in the saved values and in a fresh dump.
TEST(SettingOverlay, SwitchesAreSavedAtOnceAndAWarningFollowsTurningOneOn) {
    MenuApp app;
    app.tap("setting2");
    auto overlay = app.overlay();
    EXPECT_EQ(names(overlay),
              (std::vector<std::string>{"sound", "englishDefinitions", "originalMenu", "look",
                                        "languages", "privacy"}));
    // Rows are laid out 40 apart from 60 down, so the second one stands at 100.
    const double top = overlay["rows"][0]["y"];
    EXPECT_EQ(top, 60);
    EXPECT_EQ(overlay["rows"][1]["y"].get<double>() - top, 40);
    EXPECT_EQ(row(overlay, "look")["kind"], "category");
    // A category only leads to another list, so its dump has no "on" key at all, not even a false
    // one.
    EXPECT_FALSE(row(overlay, "look").contains("on"));

    // "sound" has no saved value: drawn on, and one touch saves 0.
    ASSERT_FALSE(app.utils().getValue("sound"));
    EXPECT_TRUE(row(overlay, "sound")["on"]);
    app.tap("sound", 100);
    EXPECT_EQ(app.utils().getValue("sound"), SavedValue(0));
    EXPECT_FALSE(row(app.overlay(), "sound")["on"]);
    EXPECT_EQ(app.overlay()["warning"], nullptr);

    // "englishDefinitions" starts at 0: turning it on shows its warning, turning it off hides it.
    app.tap("englishDefinitions", 100);
    EXPECT_EQ(app.utils().getValue("englishDefinitions"), SavedValue(1));
    EXPECT_EQ(app.overlay()["warning"], app.utils().returnLocalString("warningEnglishDefinitions"));
    app.tap("englishDefinitions", 100);
    EXPECT_EQ(app.utils().getValue("englishDefinitions"), SavedValue(0));
    EXPECT_EQ(app.overlay()["warning"], nullptr);
    EXPECT_EQ(app.dump()["overlay"], "setting") << "a switch does not close the overlay";
}

// The warning depends on the last touch and not only on saved values, so a new layout must carry
// it over. The test turns the screen to landscape and back, because either change alone could lose
// it.
TEST(SettingOverlay, AWarningShownStaysThroughANewScreenSize) {
    MenuApp app;
    app.tap("setting2");
    app.tap("englishDefinitions", 100);
    const auto warning = app.utils().returnLocalString("warningEnglishDefinitions");
    ASSERT_EQ(app.overlay()["warning"], warning);
    app.run("resize 1280 720");
    EXPECT_EQ(app.overlay()["warning"], warning);
    EXPECT_EQ(row(app.overlay(), "englishDefinitions")["on"], true);
    app.run("resize 720 1280");
    EXPECT_EQ(app.overlay()["warning"], warning);
}

// By the general rule an absent value counts as on, which would draw "doNotSell" on and make the
// first touch save 0. The privacy rows show the value the game acts on instead: absent reads as 0,
// the switch is drawn off, and one touch saves 1.
TEST(SettingOverlay, OnAFreshInstallThePrivacySwitchesShowWhatTheGameDoes) {
    MenuApp app;
    app.tap("setting2");
    app.tap("privacy");
    ASSERT_EQ(app.dump()["overlay"], "setting");
    auto overlay = app.overlay();
    EXPECT_TRUE(row(overlay, "targetedAds")["on"]);
    EXPECT_FALSE(row(overlay, "doNotSell")["on"]);
    EXPECT_FALSE(row(overlay, "childDirected")["on"]);
    app.tap("doNotSell", 100);
    EXPECT_EQ(app.utils().getValue("doNotSell"), SavedValue(1)) << "one touch turns it on";
    EXPECT_TRUE(row(app.overlay(), "doNotSell")["on"]);
}

TEST(SettingOverlay, HideForTakesTheManualDarkModeAwayAsSoonAsAutomaticIsOn) {
    // Both keys are saved as 0 up front. Were "autoDarkMode" absent, it would count as on and the
    // first touch would save 0 instead of 1.
    MenuApp app({.saved = {{"autoDarkMode", 0}, {"darkMode", 0}}});
    app.tap("setting2");
    app.tap("look");
    ASSERT_EQ(app.dump()["overlay"], "setting");
    EXPECT_EQ(names(app.overlay()),
              (std::vector<std::string>{"autoDarkMode", "darkMode", "color", "background"}));
    app.tap("autoDarkMode", 100);
    EXPECT_EQ(names(app.overlay()),
              (std::vector<std::string>{"autoDarkMode", "color", "background"}));
    // A row taken away leaves "rows" and is listed by name under "hidden", so the dump still tells
    // a hidden row from one that was never given.
    EXPECT_EQ(app.overlay()["hidden"], (std::vector<std::string>{"darkMode"}));
    // The second touch saves 0 again, and the manual switch must return without the overlay being
    // reopened.
    app.tap("autoDarkMode", 100);
    EXPECT_NE(row(app.overlay(), "darkMode"), nullptr);
}

TEST(SettingOverlay, ShowForNeedsOneOfItsKeysAtOne) {
    // The zeros matter: with "a" absent, the first touch would save 0 and "c" would stay hidden.
    MenuApp app({.saved = {{"a", 0}, {"b", 0}}});
    SettingParams params;
    params.gridItems = {switch_row("a"), switch_row("b"), switch_row("c", {"a", "b"})};
    show(app, "setting", params);
    // Takes a new dump at each call, since the visible rows change with every touch.
    const auto shown = [&] { return row(app.overlay(), "c") != nullptr; };
    EXPECT_FALSE(shown()) << "both 0";
    app.tap("a", 100);
    EXPECT_TRUE(shown()) << "a at 1";
    // Puts "a" back to 0 before "b" goes to 1, so that "b" alone has to bring the row up.
    app.tap("a", 100);
    app.tap("b", 100);
    EXPECT_TRUE(shown()) << "b at 1";
    app.tap("b", 100);
    EXPECT_FALSE(shown());
    EXPECT_EQ(app.overlay()["buttons"][0]["label"], "No")
        << "the text of \"no\" when none is given";
}

TEST(SettingOverlay, ACategoryRowOpensItsSubListAfterTheOverlayHasGone) {
    MenuApp app;
    app.tap("setting2");
    // The touch and the waits are separate script commands here so that the moment between the two
    // overlays can be seen: 450 after the touch nothing is open, and 100 later the sub list is.
    app.run("tap-id privacy");
    app.run("wait 450");
    EXPECT_EQ(app.dump()["overlay"], nullptr);
    app.run("wait 100");
    ASSERT_EQ(app.dump()["overlay"], "setting");
    EXPECT_EQ(names(app.overlay()),
              (std::vector<std::string>{"targetedAds", "doNotSell", "childDirected"}));
    // The sub list brings its own cancel text, unlike the list in the test above, which falls back
    // to "No".
    EXPECT_EQ(app.overlay()["params"]["cancelText"], "OK");
}

// Makes one inventory item per name, in the given order and without filtering, so a name such as
// "coins" reaches the overlay and has to be dropped there.
ThemesParams backgrounds(std::vector<std::string> names) {
    ThemesParams p;
    p.gridItemAction = ThemesParams::kBackgroundAction;
    for (std::string& n : names) {
        InventoryItem item;
        item.DisplayName = std::move(n);
        p.inventory.push_back(std::move(item));
    }
    return p;
}

TEST(ThemesOverlay, TheBackgroundListShowsOnlyBackgroundsAndChangesThePicture) {
    MenuApp app;
    // The menu starts with a picture, which gives the later change to none something to remove.
    EXPECT_TRUE(app.state()["background"]);
    show(app, "themes",
         backgrounds({"wc_background", "coins", "none_background", "cats01_background"}));
    auto overlay = app.overlay();
    EXPECT_EQ(overlay["renderer"], "backgrounds");
    // "coins" is left out and the others keep the order of the inventory.
    EXPECT_EQ(names(overlay, "key"),
              (std::vector<std::string>{"wc_background", "none_background", "cats01_background"}));
    std::vector<int> pictures;
    for (const auto& r : overlay["rows"]) pictures.push_back(r["pictures"]);
    EXPECT_EQ(pictures, (std::vector<int>{5, 0, 5})) << "no previews for none_background";
    // Nothing has been chosen yet, so the row marked here is the default background.
    EXPECT_TRUE(row(overlay, "wc_background")["on"]);
    // Rows are a sixth of the box height apart: a box of 300 would put them 50 apart.
    const double b = overlay["params"]["boxHeight"];
    EXPECT_NEAR(overlay["rows"][1]["top"].get<double>() - overlay["rows"][0]["top"].get<double>(),
                b / 6, 0.02);

    app.tap("none_background", 100);
    EXPECT_EQ(app.utils().getValue("backgroundImageSheetName"), SavedValue("none_background"));
    EXPECT_TRUE(row(app.overlay(), "none_background")["on"]);
    EXPECT_FALSE(row(app.overlay(), "wc_background")["on"]);
    app.tap("cancelMessage");
    EXPECT_FALSE(app.state()["background"]) << "the menu drops its picture";

    // Opens the list a second time to go from no picture back to one, the opposite change.
    show(app, "themes", backgrounds({"cats01_background"}));
    app.tap("cats01_background", 100);
    app.tap("cancelMessage");
    EXPECT_TRUE(app.state()["background"]);
    EXPECT_EQ(app.utils().currentBackground(), "cats01_background");
}

TEST(ThemesOverlay, TheBackgroundListScrollsAndSpringsBackToItsStart) {
    MenuApp app;
    // Seven rows are more than the area shows at once, which the null lookup of the last one below
    // confirms before scrolling starts.
    show(app, "themes",
         backgrounds({"wc_background", "wcf_background", "cats01_background", "cats02_background",
                      "wm_background", "hw2020_background", "none_background"}));
    EXPECT_EQ(app.overlay()["scroll"], 0);
    const auto area = app.engine().find_by_id("backgroundList")->content_bounds();
    // Turns a fraction of the list's height into the "x y" text a drag command takes, 20 in from
    // the left edge. With a height of 500, at(0.8F) lies 400 below the top of the area.
    const auto at = [&](float fy) {
        return std::to_string(area.x + 20) + " " + std::to_string(area.y + area.height * fy);
    };
    EXPECT_EQ(app.engine().find_by_id("none_background"), nullptr) << "outside the area";
    // Drags upwards over 60% of the height. The wait after it lets the list settle, so the
    // position noted next is a resting one.
    app.run("drag " + at(0.8F) + " " + at(0.2F) + " 400");
    app.run("wait 400");
    const double scrolled = app.overlay()["scroll"];
    EXPECT_GT(scrolled, 0);
    ASSERT_NE(app.engine().find_by_id("none_background"), nullptr);
    app.tap("none_background", 100);
    EXPECT_EQ(app.overlay()["scroll"], scrolled) << "a choice keeps the list where it is";

    // Two pulls of 80% of the height outdo the single 60% drag above and carry the list past its
    // start. The position is read before any wait, because the list springs back to 0 by itself.
    app.run("drag " + at(0.1F) + " " + at(0.9F) + " 400");
    app.run("drag " + at(0.1F) + " " + at(0.9F) + " 400");
    EXPECT_LT(app.overlay()["scroll"].get<double>(), 0) << "pulled past its start";
    app.run("wait 400");
    EXPECT_EQ(app.overlay()["scroll"], 0);
}

TEST(ThemesOverlay, TheAccountsInventoryReplacesTheListWhenTheBackendAnswers) {
    MenuApp app;
    int requests = 0;
    std::optional<std::vector<InventoryItem>> account;
    // Registers the overlays again with hooks the test controls: one counts the requests for the
    // inventory, the other hands out the account's items. This has to come before show(), so that
    // the overlay opened there uses them.
    register_overlays(app.engine().screen_context(), app.utils(),
                      {[&] { ++requests; }, [&] { return account; }});
    show(app, "themes", backgrounds({"wc_background"}));
    EXPECT_EQ(requests, 1);

    // The event carries no items; the overlay gets them through the second hook. While that
    // returns nullopt, the list given at opening must stay.
    app.utils().eventDispatcher().dispatch(AccountDetailEvent{});
    EXPECT_EQ(names(app.overlay(), "key"), (std::vector<std::string>{"wc_background"}))
        << "no account known yet";
    // The new inventory passes through the same filter, so "coins" is dropped again.
    account = backgrounds({"val2020_background", "coins", "wm_background"}).inventory;
    app.utils().eventDispatcher().dispatch(AccountDetailEvent{});
    app.run("wait 40");
    EXPECT_EQ(names(app.overlay(), "key"),
              (std::vector<std::string>{"val2020_background", "wm_background"}));
}

}  // namespace
}  // namespace lumenta
