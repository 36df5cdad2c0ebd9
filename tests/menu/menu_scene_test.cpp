// The main menu through the headless app: both layouts and the games their buttons start, the
// daily challenge, the top row on- and offline, and the rebuild after the settings close.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/display/color.h"
#include "engine/widgets/push_button.h"
#include "menu/menu_app.h"

namespace lumenta {
namespace {

using testing::MenuApp;

struct ButtonKey {
    std::string id;
    std::string label;
    nlohmann::json gameTypeId;
    friend bool operator==(const ButtonKey&, const ButtonKey&) = default;
};

std::ostream& operator<<(std::ostream& out, const ButtonKey& k) {
    return out << k.id << "/" << k.label << "/" << k.gameTypeId.dump();
}

std::vector<ButtonKey> buttons_of(const nlohmann::json& state) {
    std::vector<ButtonKey> out;
    for (const auto& b : state["buttons"]) {
        out.push_back({b["id"], b["label"], b.value("gameTypeId", nlohmann::json("-"))});
    }
    return out;
}

// Taps the centre of the menu's button number `index` and waits for the scene change.
void tap_button(MenuApp& app, std::size_t index) {
    const auto b = app.state()["buttons"][index];
    const double x = b["x"].get<double>() + b["width"].get<double>() / 2;
    const double y = b["y"].get<double>() + b["height"].get<double>() / 2;
    app.run("tap " + std::to_string(x) + " " + std::to_string(y));
    app.run("wait 500");
}

nlohmann::json challenges() {
    std::ifstream in(std::string(LUMENTA_RESOURCE_DIR) + "/dc.json");
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str());
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) out.push_back(line);
    }
    return out;
}

TEST(MenuScene, ThePlayLayoutStartsGamesInTheGameLanguage) {
    const struct {
        const char* name;
        nlohmann::json saved;
        std::string language;
        std::string badge;
    } cases[] = {
        {"no game language saved", nlohmann::json::object(), "en", "EN"},
        {"Spanish saved", {{"gameLanguage", "es"}}, "es", "ES"},
    };
    for (const auto& c : cases) {
        MenuApp app({.saved = c.saved});
        const auto state = app.state();
        ASSERT_EQ(app.dump()["scene"], "menu") << c.name;
        EXPECT_EQ(state["layout"], "play") << c.name;
        EXPECT_EQ(state["gameLanguage"], c.language) << c.name;
        const std::vector<ButtonKey> expected = {
            {c.language, "Play", "classic"},
            {c.language, c.badge, "lastPlayed"},
            {c.language, "No list", "noList"},
            {c.language, c.badge, "lastPlayed"},
            {"dailyChallenge", "Daily challenge", "-"},
            {"changeLanguage", "Languages", "-"},
        };
        EXPECT_EQ(buttons_of(state), expected) << c.name;

        // Play, its badge, no-list and its badge, each a game of its own type.
        for (std::size_t i = 0; i < 4; ++i) {
            tap_button(app, i);
            const auto game = app.dump();
            ASSERT_EQ(game["scene"], "game") << c.name << " button " << i;
            EXPECT_EQ(game["state"]["language"], c.language) << c.name << " button " << i;
            EXPECT_EQ(game["state"]["gameType"], expected[i].gameTypeId) << c.name << " " << i;
            EXPECT_EQ(game["state"]["starNumber"], 0);
            app.tap("back", 500);
            ASSERT_EQ(app.dump()["scene"], "menu");
        }
    }
}

TEST(MenuScene, TheLanguageGridHasSixLanguageButtonsAndNoLanguagesButton) {
    MenuApp app({.saved = {{"originalMenu", 1}}});
    const auto state = app.state();
    EXPECT_EQ(state["layout"], "languageGrid");
    const std::vector<ButtonKey> expected = {
        {"es", "Spanish", nullptr},
        {"fr", "French", nullptr},
        {"en", "English", nullptr},
        {"pt", "Portuguese", nullptr},
        {"it", "Italian", nullptr},
        {"ca", "Catalan", nullptr},
        {"dailyChallenge", "Daily challenge", "-"},
    };
    EXPECT_EQ(buttons_of(state), expected);

    // Two columns around the centre, buttons 0.45 of the logo's width, rows 55 apart.
    const auto& b = state["buttons"];
    const double logo_width = state["logo"]["width"].get<double>();
    const double centre = state["logo"]["x"].get<double>() + logo_width / 2;
    EXPECT_EQ(b[0]["width"].get<double>(), std::floor(logo_width * 0.45));
    EXPECT_NEAR(centre - (b[0]["x"].get<double>() + b[0]["width"].get<double>() / 2),
                std::floor(b[0]["width"].get<double>() / 2) + 10, 0.01);
    EXPECT_NEAR(b[2]["y"].get<double>() - b[0]["y"].get<double>(), 55, 0.01);
    EXPECT_EQ(b[1]["y"], b[0]["y"]);

    tap_button(app, 3);
    EXPECT_EQ(app.state()["language"], "pt");
    EXPECT_EQ(app.state()["gameType"], nullptr);
}

TEST(MenuScene, TheDailyChallengeFollowsTheInterfaceLanguageAndStaysForTheRun) {
    MenuApp app({.saved = {{"uiLanguage", "fr"}, {"gameLanguage", "es"}}});
    EXPECT_EQ(app.state()["uiLanguage"], "fr");

    app.tap("dailyChallenge");
    ASSERT_EQ(app.dump()["overlay"], "levelEnd");
    const auto held = app.state()["dailyChallenge"];
    ASSERT_TRUE(held.is_object());
    const auto entry = challenges()[held["index"].get<std::size_t>()]["data"];
    const auto offer = app.overlay()["params"];
    EXPECT_EQ(offer["header"], "Défi du jour");
    EXPECT_EQ(offer["subHeader"], entry["description_fr"]);
    EXPECT_EQ(offer["showActionText"], "C’est parti") << "the labels in the interface language";
    EXPECT_EQ(offer["cancelText"], "Non");
    EXPECT_EQ(offer["icon"], "play");
    EXPECT_NE(app.engine().find_by_id("play"), nullptr) << "the badge carries its icon";
    EXPECT_EQ(offer["boxHeight"], 200);

    // A second offer in the same run shows the same challenge.
    app.tap("cancelMessage");
    app.tap("dailyChallenge");
    EXPECT_EQ(app.overlay()["params"]["subHeader"], entry["description_fr"]);

    // "go" starts it in the interface language with the challenge's French words and stars.
    app.tap("dailyChallenge");
    const auto game = app.dump();
    ASSERT_EQ(game["scene"], "game");
    EXPECT_EQ(game["state"]["language"], "fr");
    EXPECT_EQ(game["state"]["starNumber"], entry["stars"]);
    const auto french = entry["words_fr"].get<std::vector<std::string>>();
    const auto placed = lines(game["state"]["rawList"].get<std::string>());
    ASSERT_FALSE(placed.empty());
    for (const std::string& word : placed) {
        EXPECT_NE(std::find(french.begin(), french.end(), word), french.end()) << word;
    }

    // The play button still starts a Spanish game.
    app.tap("back", 500);
    tap_button(app, 0);
    EXPECT_EQ(app.state()["language"], "es");
}

TEST(MenuScene, AnUnreadableChallengeFileShowsTheErrorBoxAndIsTriedAgain) {
    for (const std::optional<std::string>& broken :
         {std::optional<std::string>(), std::optional<std::string>("[{"),
          std::optional<std::string>("{\"a\": 1}"),
          // Nested far past what a recursive parser survives.
          std::optional<std::string>(std::string(200'000, '[') + std::string(200'000, ']'))}) {
        MenuApp app;
        app.files().replaced["dc.json"] = broken;
        app.tap("dailyChallenge");
        const auto box = app.overlay();
        EXPECT_EQ(box["params"]["header"], "Daily challenge");
        EXPECT_EQ(box["params"]["subHeader"], app.utils().returnLocalString("dailyChallengeError"));
        EXPECT_EQ(box["params"]["boxHeight"], 200);
        ASSERT_EQ(box["buttons"].size(), 1U);
        EXPECT_EQ(box["buttons"][0]["label"], "OK");
        EXPECT_EQ(box["params"]["icon"], "info");
        EXPECT_EQ(app.state()["dailyChallenge"], nullptr);

        app.files().replaced.erase("dc.json");
        app.tap("cancelMessage");
        app.tap("dailyChallenge");
        EXPECT_EQ(app.overlay()["params"]["actionId"], "dailyChallenge");
        EXPECT_TRUE(app.state()["dailyChallenge"].is_object());
    }
}

TEST(MenuScene, DarkModeSwitchedOnInTheSettingsRebuildsTheMenuDark) {
    MenuApp app({.saved = {{"autoDarkMode", 0}, {"darkMode", 0}}});
    EXPECT_EQ(app.dump()["stage"], "#e6e6e6");
    EXPECT_EQ(app.state()["logo"]["color"], "#000000");
    const int builds = app.state()["builds"];

    app.tap("setting2");
    app.tap("look");
    ASSERT_EQ(app.dump()["overlay"], "setting");
    app.tap("darkMode", 100);
    EXPECT_EQ(app.utils().getValue("darkMode"), SavedValue(1));
    EXPECT_EQ(app.dump()["stage"], "#e6e6e6") << "the menu changes when the settings close";
    app.tap("cancelMessage", 600);

    EXPECT_EQ(app.dump()["overlay"], nullptr);
    EXPECT_EQ(app.dump()["stage"], "#1a1a1a");
    EXPECT_EQ(app.state()["logo"]["color"], "#ffffff");
    EXPECT_EQ(app.state()["builds"], builds + 1);
    EXPECT_EQ(app.dump()["scene"], "menu");
    EXPECT_EQ(app.state()["backgroundTint"], "#4d4d4d") << "the picture dimmed for the dark";

    app.tap("setting2");
    app.tap("look");
    app.tap("darkMode", 100);
    app.tap("cancelMessage", 600);
    EXPECT_EQ(app.dump()["stage"], "#e6e6e6");
    EXPECT_EQ(app.state()["backgroundTint"], "#ffffff") << "and back to light";
}

TEST(MenuScene, ADelayedOverlayIsDroppedWhenTheMenuIsLeftFirst) {
    MenuApp app;
    app.run("tap-id changeLanguage");
    app.run("wait 100");
    tap_button(app, 0);  // play, within the 500 ms
    app.run("wait 1000");
    EXPECT_EQ(app.dump()["scene"], "game");
    EXPECT_EQ(app.dump()["overlay"], nullptr) << "no settings over the game";
}

TEST(MenuScene, TheBackKeyClosesTheOverlayOnTopAndLeavesTheMenuBelow) {
    MenuApp app;
    for (const char* opener : {"setting2", "privacy", "help", "dailyChallenge"}) {
        SCOPED_TRACE(opener);
        app.tap(opener);
        ASSERT_NE(app.dump()["overlay"], nullptr);
        app.run("key back");
        EXPECT_TRUE(app.overlay()["closing"]);
        app.run("key back");  // a second press while it fades is taken and does nothing
        app.run("wait 600");
        EXPECT_EQ(app.dump()["overlay"], nullptr);
        EXPECT_EQ(app.dump()["scene"], "menu");
    }
    EXPECT_EQ(app.errors(), "");
}

TEST(MenuScene, TheColorChosenInTheThemesRebuildsTheMenuInIt) {
    MenuApp app({.saved = {{"color", "llgg1"}}});
    EXPECT_EQ(app.state()["buttons"][0]["color"], "#803945");

    app.tap("setting2");
    app.tap("look");
    app.tap("color");
    ASSERT_EQ(app.dump()["overlay"], "themes");
    const auto before = app.overlay()["rows"];
    ASSERT_EQ(before.size(), 3U);
    for (const auto& row : before) EXPECT_EQ(row["on"], row["key"] == "llgg1") << row["key"];

    app.tap("original", 100);
    EXPECT_EQ(app.utils().getValue("color"), SavedValue("original")) << "saved before closing";
    const auto after = app.overlay();
    for (const auto& row : after["rows"]) {
        EXPECT_EQ(row["on"], row["key"] == "original") << row["key"];
    }
    app.tap("cancelMessage", 600);
    EXPECT_EQ(app.dump()["overlay"], nullptr);
    EXPECT_EQ(app.state()["buttons"][0]["color"], "#d46c42");
}

TEST(MenuScene, TheLanguagesButtonLeadsToTheLanguageChooser) {
    MenuApp app;
    app.run("tap-id changeLanguage");
    app.run("wait 400");
    EXPECT_EQ(app.dump()["overlay"], nullptr) << "the sub-list follows after 500 ms";
    app.run("wait 200");
    ASSERT_EQ(app.dump()["overlay"], "setting");
    const auto rows = app.overlay()["rows"];
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[0]["name"], "gameLanguage");
    EXPECT_EQ(rows[1]["name"], "uiLanguage");

    app.tap("gameLanguage");
    ASSERT_EQ(app.dump()["overlay"], "themes");
    const auto choices = app.overlay();
    const double b = choices["params"]["boxHeight"];
    ASSERT_EQ(choices["rows"].size(), 6U);
    for (std::size_t i = 1; i < 6; ++i) {
        EXPECT_NEAR(
            choices["rows"][i]["top"].get<double>() - choices["rows"][i - 1]["top"].get<double>(),
            b / 8, 0.02);
        EXPECT_TRUE(choices["rows"][i]["rowTouchable"]);
    }
    EXPECT_TRUE(choices["rows"][1]["on"]) << "English applies while nothing is saved";

    // The whole row takes touches: its name, the band it stands in, and its switch.
    app.run("tap-text " + choices["rows"][2]["label"].get<std::string>());
    app.run("wait 100");
    EXPECT_EQ(app.utils().getValue("gameLanguage"), SavedValue("fr"));
    app.tap("pt", 100);
    EXPECT_EQ(app.utils().getValue("gameLanguage"), SavedValue("pt"));
    app.tap("frSwitch", 100);
    EXPECT_EQ(app.utils().getValue("gameLanguage"), SavedValue("fr"));
    app.tap("cancelMessage", 600);
    EXPECT_EQ(app.state()["gameLanguage"], "fr");
    EXPECT_EQ(app.state()["buttons"][1]["label"], "FR");
}

TEST(MenuScene, SettingsSubPagesHaveATitleAndABackArrowToTheList) {
    MenuApp app;
    app.tap("setting2");
    EXPECT_FALSE(app.overlay()["params"].contains("title")) << "the whole list has none";
    EXPECT_TRUE(app.dump()["overlayState"]["buttons"].size() == 1U) << "and no back arrow";
    for (const char* page : {"look", "languages", "privacy"}) {
        SCOPED_TRACE(page);
        app.tap(page);
        ASSERT_EQ(app.dump()["overlay"], "setting");
        const auto sub = app.overlay();
        const std::string key = sub["params"]["title"];
        EXPECT_NE(app.engine().find_by_text(app.utils().returnLocalString(key)), nullptr);
        EXPECT_NE(app.engine().find_by_id("settingsBack"), nullptr);
        app.tap("settingsBack");
        ASSERT_EQ(app.dump()["overlay"], "setting");
        EXPECT_EQ(app.overlay()["rows"].size(), 6U) << "back at the whole list";
    }

    // The back key on a sub-page goes up a page too, then closes the list.
    app.tap("look");
    app.run("key back");
    app.run("wait 600");
    EXPECT_EQ(app.overlay()["rows"].size(), 6U);
    app.run("key back");
    app.run("wait 600");
    EXPECT_EQ(app.dump()["overlay"], nullptr);

    // The languages button opens the languages page, whose arrow leads to the whole list.
    app.tap("changeLanguage", 1000);
    ASSERT_EQ(app.overlay()["params"]["title"], "settingLanguages");
    app.tap("settingsBack");
    EXPECT_EQ(app.overlay()["rows"].size(), 6U);
}

// Every visible button under `node`, in drawing order.
void buttons_under(const Node& node, std::vector<const PushButton*>& out) {
    if (!node.visible) return;
    if (const auto* button = dynamic_cast<const PushButton*>(&node)) out.push_back(button);
    if (node.kind() != NodeKind::kGroup) return;
    for (const auto& child : static_cast<const Group&>(node).children()) {
        buttons_under(*child, out);
    }
}

// The label's (or the icon's) contrast against the face over `backdrop`, at least 4.5 : 1.
void expect_readable(const std::vector<const PushButton*>& buttons, Color backdrop,
                     const std::string& where) {
    for (const PushButton* b : buttons) {
        const Color face = over(b->face().fill, backdrop);
        const Node* ink = b->label_text() != nullptr ? static_cast<const Node*>(b->label_text())
                                                     : static_cast<const Node*>(b->icon());
        if (ink == nullptr) continue;
        EXPECT_GE(contrast_ratio(ink->fill, face), 4.5F)
            << where << ": " << b->id << " " << to_hex(ink->fill) << " on " << to_hex(face);
    }
}

TEST(MenuScene, LabelsAndIconsReadOnTheirFillInEveryColorSetAndMode) {
    for (const char* set : {"original", "ab1", "llgg1"}) {
        for (const int dark : {0, 1}) {
            const std::string where = std::string(set) + (dark ? " dark" : " light");
            SCOPED_TRACE(where);
            MenuApp app({.saved = {{"color", set}, {"autoDarkMode", 0}, {"darkMode", dark}}});
            const Color stage = app.utils().stage_color();
            std::vector<const PushButton*> menu;
            buttons_under(app.engine().stage().scene_layer(), menu);
            ASSERT_GE(menu.size(), 6U);
            expect_readable(menu, stage, where + ", menu");
            for (const char* id : {"cup", "setting2", "privacy", "help"}) {
                const Node* icon = app.engine().find_by_id(id);
                ASSERT_NE(icon, nullptr);
                // The disc it stands on is the node just below it.
                const auto& siblings = icon->parent()->children();
                const Node* disc = nullptr;
                for (std::size_t i = 1; i < siblings.size(); ++i) {
                    if (siblings[i].get() == icon) disc = siblings[i - 1].get();
                }
                ASSERT_NE(disc, nullptr);
                EXPECT_GE(contrast_ratio(icon->fill, over(disc->fill, stage)), 4.5F) << id;
            }

            app.tap("dailyChallenge");
            std::vector<const PushButton*> box;
            buttons_under(app.engine().stage().overlay_layer(), box);
            ASSERT_EQ(box.size(), 2U);
            expect_readable(box, Color{1, 1, 1, 1}, where + ", box");
            const Node* badge_icon = app.engine().find_by_id("play");
            ASSERT_NE(badge_icon, nullptr);
            const Node* disc = badge_icon->parent()->children().front().get();
            EXPECT_GE(contrast_ratio(badge_icon->fill, over(disc->fill, Color{1, 1, 1, 1})), 4.5F);
            app.tap("cancelMessage");

            // In the game: the back arrow on its square, the reveal icon on its panel.
            tap_button(app, 0);
            ASSERT_EQ(app.dump()["scene"], "game");
            const Color strip = over(Color::grey(0.13F, 0.94F), stage);
            const Node* back = app.engine().find_by_id("back");
            ASSERT_NE(back, nullptr);
            const auto& strip_nodes = back->parent()->children();
            const Node* square = nullptr;
            const Node* reveal = nullptr;
            for (std::size_t i = 0; i < strip_nodes.size(); ++i) {
                if (strip_nodes[i].get() == back) square = strip_nodes[i - 1].get();
                if (strip_nodes[i]->id == "solveWord" &&
                    strip_nodes[i]->kind() == NodeKind::kSprite && reveal == nullptr) {
                    reveal = strip_nodes[i].get();
                }
            }
            ASSERT_NE(square, nullptr);
            ASSERT_NE(reveal, nullptr);
            EXPECT_GE(contrast_ratio(back->fill, over(square->fill, strip)), 4.5F);
            const Color panel = over(Color::grey(0.32F, 0.96F), strip);
            EXPECT_GE(contrast_ratio(over(reveal->fill, panel), panel), 4.5F);
        }
    }
}

TEST(MenuScene, OfflineOnlyTheLeaderboardAndTheChoosersAreBlocked) {
    MenuApp app({.reachable = false});
    app.tap("cup");
    ASSERT_EQ(app.dump()["overlay"], "levelEnd");
    EXPECT_EQ(app.overlay()["params"]["subHeader"], app.utils().returnLocalString("noConnection"));
    EXPECT_EQ(app.overlay()["params"]["cancelText"], "OK");
    EXPECT_EQ(app.overlay()["params"]["icon"], "info");
    EXPECT_NE(app.engine().find_by_id("info"), nullptr) << "the badge carries its icon";
    EXPECT_EQ(app.dump()["scene"], "menu");
    app.tap("cancelMessage");

    for (const auto& [button, overlay] : std::vector<std::pair<std::string, std::string>>{
             {"privacy", "privacy"}, {"help", "contactUs"}, {"setting2", "setting"}}) {
        app.tap(button);
        EXPECT_EQ(app.dump()["overlay"], overlay) << button;
        if (overlay != "setting") app.tap("cancelMessage");
    }
    // A chooser needs the connection: the colour row ends in the no-connection box.
    app.tap("look");
    app.tap("color");
    EXPECT_EQ(app.dump()["overlay"], "levelEnd");
    EXPECT_EQ(app.overlay()["params"]["subHeader"], app.utils().returnLocalString("noConnection"));
}

TEST(MenuScene, OnlineTheCupOpensTheLeaderboardSceneAndItsHomeButtonComesBack) {
    MenuApp app;
    app.tap("privacy");
    EXPECT_EQ(app.overlay()["params"]["subHeader"], app.utils().returnLocalString("privacy_other"));
    app.tap("cancelMessage");
    app.tap("cup");
    ASSERT_EQ(app.dump()["scene"], "eventLeaderboard");
    EXPECT_EQ(app.state()["leaderboard"], "defaultLeaderboard");
    app.tap("home");
    EXPECT_EQ(app.dump()["scene"], "menu");
}

TEST(MenuScene, TheNotificationPermissionIsAskedFromApiLevel32AndWhereNoneIsReported) {
    for (const auto& [level, asks] :
         std::vector<std::pair<int, bool>>{{31, false}, {32, true}, {33, true}, {0, true}}) {
        MenuApp app({.api_level = level});
        EXPECT_EQ(app.log().find("android.permission.POST_NOTIFICATIONS") != std::string::npos,
                  asks)
            << "API level " << level;
    }
}

}  // namespace
}  // namespace lumenta
