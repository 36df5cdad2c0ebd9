// The main menu through the headless app: both layouts and the games their buttons start, the
// daily challenge, the top row on- and offline, and the rebuild after the settings close.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "menu/menu_app.h"

namespace lumenta {
namespace {

using testing::MenuApp;

// The parts of a button that the layout tests compare, leaving out position and colour. The game
// type is kept as JSON because it may be a text, null or the "-" put in for a missing key.
struct ButtonKey {
    std::string id;
    std::string label;
    nlohmann::json gameTypeId;
    friend bool operator==(const ButtonKey&, const ButtonKey&) = default;
};

// Lets a failed comparison print a button readably, as in en/Play/"classic".
std::ostream& operator<<(std::ostream& out, const ButtonKey& k) {
    return out << k.id << "/" << k.label << "/" << k.gameTypeId.dump();
}

std::vector<ButtonKey> buttons_of(const nlohmann::json& state) {
    std::vector<ButtonKey> out;
    for (const auto& b : state["buttons"]) {
        // The "-" stands in only when the key is absent. A key that is there with a null value
        // stays null, which is how the tests tell a language button of the grid from the daily
        // challenge button.
        out.push_back({b["id"], b["label"], b.value("gameTypeId", nlohmann::json("-"))});
    }
    return out;
}

// Taps the centre of the menu's button number `index` and waits for the scene change.
void tap_button(MenuApp& app, std::size_t index) {
    // The position is read from the state at each call, so a rebuilt menu is tapped where its
    // buttons are now. Since x and y are the button's corner, half the width and height are added.
    const auto b = app.state()["buttons"][index];
    const double x = b["x"].get<double>() + b["width"].get<double>() / 2;
    const double y = b["y"].get<double>() + b["height"].get<double>() / 2;
    app.run("tap " + std::to_string(x) + " " + std::to_string(y));
    app.run("wait 500");
}

// Reads the shipped file directly, apart from the app, so that what the app shows can be compared
// with the source. A missing or broken file makes the parse throw and the test fail.
nlohmann::json challenges() {
    std::ifstream in(std::string(LUMENTA_RESOURCE_DIR) + "/dc.json");
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str());
}

// Empty lines are dropped, so "a\n\nb\n" gives just "a" and "b" and a blank line is never looked
// up as a word.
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
        // Each case gets its own app, so nothing saved or played in the first can reach the
        // second.
        MenuApp app({.saved = c.saved});
        const auto state = app.state();
        ASSERT_EQ(app.dump()["scene"], "menu") << c.name;
        EXPECT_EQ(state["layout"], "play") << c.name;
        EXPECT_EQ(state["gameLanguage"], c.language) << c.name;
        // Both badges have the same id, label and game type, so only their place in the list tells
        // them apart. The order is therefore part of what is checked.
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
            // The index works for both the state's buttons and the expected list, since the
            // comparison above has shown them to agree in order.
            tap_button(app, i);
            const auto game = app.dump();
            ASSERT_EQ(game["scene"], "game") << c.name << " button " << i;
            EXPECT_EQ(game["state"]["language"], c.language) << c.name << " button " << i;
            EXPECT_EQ(game["state"]["gameType"], expected[i].gameTypeId) << c.name << " " << i;
            // Only a daily challenge brings stars of its own; the games started here have none.
            EXPECT_EQ(game["state"]["starNumber"], 0);
            // The next button can be tapped only from the menu, so each round has to end there.
            app.tap("back", 500);
            ASSERT_EQ(app.dump()["scene"], "menu");
        }
    }
}

TEST(MenuScene, TheLanguageGridHasSixLanguageButtonsAndNoLanguagesButton) {
    // The saved value 1 for "originalMenu" switches from the play layout to the grid.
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
    // The width is rounded down to a whole number: a logo 410 wide gives 184.5, so 184.
    EXPECT_EQ(b[0]["width"].get<double>(), std::floor(logo_width * 0.45));
    // The left column's centre lies half a button plus 10 from the middle. With a button 184 wide
    // that is 92 + 10 = 102, which leaves 10 between the button's inner edge and the centre line.
    EXPECT_NEAR(centre - (b[0]["x"].get<double>() + b[0]["width"].get<double>() / 2),
                std::floor(b[0]["width"].get<double>() / 2) + 10, 0.01);
    // Buttons fill the grid row by row, so button 2 stands below button 0, while button 1 shares
    // its row.
    EXPECT_NEAR(b[2]["y"].get<double>() - b[0]["y"].get<double>(), 55, 0.01);
    EXPECT_EQ(b[1]["y"], b[0]["y"]);

    // Index 3 is Portuguese. A game started from the grid has the button's language but a null
    // game type.
    tap_button(app, 3);
    EXPECT_EQ(app.state()["language"], "pt");
    EXPECT_EQ(app.state()["gameType"], nullptr);
}

TEST(MenuScene, TheDailyChallengeFollowsTheInterfaceLanguageAndStaysForTheRun) {
    // The two languages differ on purpose: with the same value in both, the test could not tell
    // which one the challenge follows.
    MenuApp app({.saved = {{"uiLanguage", "fr"}, {"gameLanguage", "es"}}});
    EXPECT_EQ(app.state()["uiLanguage"], "fr");

    app.tap("dailyChallenge");
    ASSERT_EQ(app.dump()["overlay"], "levelEnd");
    const auto held = app.state()["dailyChallenge"];
    ASSERT_TRUE(held.is_object());
    // The held index counts entries in the file, so it finds the same challenge in the copy read
    // here.
    const auto entry = challenges()[held["index"].get<std::size_t>()]["data"];
    const auto offer = app.overlay()["params"];
    EXPECT_EQ(offer["header"], "Défi du jour");
    EXPECT_EQ(offer["subHeader"], entry["description_fr"]);
    EXPECT_EQ(offer["showActionText"], "go");
    EXPECT_EQ(offer["cancelText"], "no");
    EXPECT_EQ(offer["boxHeight"], 200);

    // A second offer in the same run shows the same challenge.
    app.tap("cancelMessage");
    // With the box closed this id reaches the menu's button. With the box open the same id reaches
    // its "go" button, so the order of the taps matters.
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
    // Without this check an empty list would pass the loop below without comparing a single word.
    ASSERT_FALSE(placed.empty());
    for (const std::string& word : placed) {
        // Checked as a subset: the puzzle need not hold all the words of the challenge, but it may
        // hold no others.
        EXPECT_NE(std::find(french.begin(), french.end(), word), french.end()) << word;
    }

    // The play button still starts a Spanish game.
    app.tap("back", 500);
    // Taking French for the challenge must not change the saved game language.
    tap_button(app, 0);
    EXPECT_EQ(app.state()["language"], "es");
}

TEST(MenuScene, AnUnreadableChallengeFileShowsTheErrorBoxAndIsTriedAgain) {
    // Three ways to fail: no content at all, text that is not JSON, and valid JSON that is an
    // object where a list is needed.
    for (const std::optional<std::string>& broken :
         {std::optional<std::string>(), std::optional<std::string>("[{"),
          std::optional<std::string>("{\"a\": 1}")}) {
        MenuApp app;
        // Replaced after the menu is already up and still noticed, so the file is not read before
        // the first tap.
        app.files().replaced["dc.json"] = broken;
        app.tap("dailyChallenge");
        const auto box = app.overlay();
        EXPECT_EQ(box["params"]["header"], "Daily challenge");
        EXPECT_EQ(box["params"]["subHeader"], app.utils().returnLocalString("dailyChallengeError"));
        EXPECT_EQ(box["params"]["boxHeight"], 200);
        // A single button: with no challenge to start, the box can only be closed.
        ASSERT_EQ(box["buttons"].size(), 1U);
        EXPECT_EQ(box["buttons"][0]["label"], "Ok");
        EXPECT_EQ(app.state()["dailyChallenge"], nullptr);

        // Taking the replacement away brings the real file back within the same run, so the second
        // tap shows that the failure was not kept.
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
    // The count of builds so far. Comparing with it later shows that closing the settings rebuilds
    // the menu exactly once.
    const int builds = app.state()["builds"];

    app.tap("setting2");
    app.tap("look");
    ASSERT_EQ(app.dump()["overlay"], "setting");
    app.tap("darkMode", 100);
    // The value is saved as soon as the switch is tapped, while the colours of the menu wait for
    // the settings to close.
    EXPECT_EQ(app.utils().getValue("darkMode"), SavedValue(1));
    EXPECT_EQ(app.dump()["stage"], "#e6e6e6") << "the menu changes when the settings close";
    app.tap("cancelMessage", 600);

    EXPECT_EQ(app.dump()["overlay"], nullptr);
    EXPECT_EQ(app.dump()["stage"], "#1a1a1a");
    EXPECT_EQ(app.state()["logo"]["color"], "#ffffff");
    EXPECT_EQ(app.state()["builds"], builds + 1);
    EXPECT_EQ(app.dump()["scene"], "menu");
}

TEST(MenuScene, TheColorChosenInTheThemesRebuildsTheMenuInIt) {
    MenuApp app({.saved = {{"color", "llgg1"}}});
    EXPECT_EQ(app.state()["buttons"][0]["color"], "#803945");

    app.tap("setting2");
    app.tap("look");
    app.tap("color");
    ASSERT_EQ(app.dump()["overlay"], "themes");
    // A snapshot from before the tap, in which only the row of the saved colour set is on.
    const auto before = app.overlay()["rows"];
    ASSERT_EQ(before.size(), 3U);
    for (const auto& row : before) EXPECT_EQ(row["on"], row["key"] == "llgg1") << row["key"];

    app.tap("original", 100);
    EXPECT_EQ(app.utils().getValue("color"), SavedValue("original")) << "saved before closing";
    const auto after = app.overlay();
    // The rows act as one choice: switching one on must switch the earlier one off while the box
    // is still open.
    for (const auto& row : after["rows"]) {
        EXPECT_EQ(row["on"], row["key"] == "original") << row["key"];
    }
    app.tap("cancelMessage", 600);
    EXPECT_EQ(app.dump()["overlay"], nullptr);
    EXPECT_EQ(app.state()["buttons"][0]["color"], "#d46c42");
}

TEST(MenuScene, TheLanguagesButtonLeadsToTheLanguageChooser) {
    MenuApp app;
    // Sent without the tap helper, whose usual wait of 600 ms would run past the 500 ms delay that
    // is checked next.
    app.run("tap-id changeLanguage");
    app.run("wait 400");
    EXPECT_EQ(app.dump()["overlay"], nullptr) << "the sub-list follows after 500 ms";
    // 400 + 200 = 600 ms since the tap, so the delay has now passed.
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
        // Neighbouring rows are an eighth of the box's height apart: a box 400 high would have
        // them 50 apart. The small tolerance allows for rounding.
        EXPECT_NEAR(
            choices["rows"][i]["top"].get<double>() - choices["rows"][i - 1]["top"].get<double>(),
            b / 8, 0.02);
        EXPECT_FALSE(choices["rows"][i]["rowTouchable"]);
    }
    EXPECT_TRUE(choices["rows"][1]["on"]) << "English applies while nothing is saved";

    // Only the switch takes touches on a row without swatches.
    app.tap("fr", 100);
    // The tap on the row's own id must leave nothing saved; only the id ending in "Switch" changes
    // the language.
    EXPECT_FALSE(app.utils().getValue("gameLanguage"));
    app.tap("frSwitch", 100);
    EXPECT_EQ(app.utils().getValue("gameLanguage"), SavedValue("fr"));
    app.tap("cancelMessage", 600);
    EXPECT_EQ(app.state()["gameLanguage"], "fr");
    // Button 1 is the badge beside Play, so its label shows that the menu was rebuilt with the new
    // language.
    EXPECT_EQ(app.state()["buttons"][1]["label"], "FR");
}

TEST(MenuScene, OfflineOnlyTheLeaderboardAndTheChoosersAreBlocked) {
    MenuApp app({.reachable = false});
    app.tap("cup");
    ASSERT_EQ(app.dump()["overlay"], "levelEnd");
    EXPECT_EQ(app.overlay()["params"]["subHeader"], app.utils().returnLocalString("noConnection"));
    EXPECT_EQ(app.overlay()["params"]["cancelText"], "Ok");
    EXPECT_EQ(app.dump()["scene"], "menu");
    app.tap("cancelMessage");

    for (const auto& [button, overlay] : std::vector<std::pair<std::string, std::string>>{
             {"privacy", "privacy"}, {"help", "contactUs"}, {"setting2", "setting"}}) {
        app.tap(button);
        EXPECT_EQ(app.dump()["overlay"], overlay) << button;
        // The settings stay open because the taps after the loop go on from their list.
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
    // Level 31 is the last that does not ask. Level 0 means that no level was reported, and it
    // counts as asking.
    for (const auto& [level, asks] :
         std::vector<std::pair<int, bool>>{{31, false}, {32, true}, {33, true}, {0, true}}) {
        MenuApp app({.api_level = level});
        // The request is looked for in the log of the whole start, so an app that never asks
        // leaves no trace of the permission's name.
        EXPECT_EQ(app.log().find("android.permission.POST_NOTIFICATIONS") != std::string::npos,
                  asks)
            << "API level " << level;
    }
}

}  // namespace
}  // namespace lumenta
