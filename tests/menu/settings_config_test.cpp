// The settings list, the language table and the free backgrounds of the app configuration.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "helpers/game_settings.h"

namespace lumenta {
namespace {

// Reads the configuration the app ships with, so a change to that file is tested as well as the
// parser. If it cannot be opened the text is empty.
std::string shipped_configuration() {
    std::ifstream in(std::string(LUMENTA_RESOURCE_DIR) + "/" +
                     std::string(GameSettings::kFileName));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Goes into every text built by with(), so that a refusal further down comes from the section
// being tested and not from missing colours.
constexpr const char* kColors = R"("colors": {"s": [{"rgb": "#102030"}, {"rgb": "#102030"},
    {"rgb": "#102030"}, {"rgb": "#102030"}, {"rgb": "#102030"}]})";

// The comma is added only when a section follows, since JSON allows none before the closing brace.
// An empty argument gives an object with the colours alone.
std::string with(const std::string& sections) {
    return std::string("{") + kColors + (sections.empty() ? "" : ", " + sections) + "}";
}

TEST(SettingsConfig, TheShippedListHasTheRowsOtherScreensRelyOn) {
    GameSettings config;
    ASSERT_TRUE(GameSettings::parse(shipped_configuration(), config).ok());

    // Rows are looked up by name. Renaming one in the configuration makes this return null and the
    // test stop here.
    const SettingsRow* languages = SettingsRow::find(config.settings, "languages");
    ASSERT_NE(languages, nullptr);
    EXPECT_EQ(languages->type, SettingsRow::Type::kCategory);
    ASSERT_EQ(languages->data.size(), 2U);
    EXPECT_EQ(languages->data[0].name, "gameLanguage");
    EXPECT_EQ(languages->data[1].name, "uiLanguage");

    // Every switch the other screens read, and every chooser action the menu answers.
    for (const char* key : {"sound", "autoDarkMode", "darkMode", "englishDefinitions",
                            "originalMenu", "targetedAds", "doNotSell", "childDirected"}) {
        // The lookup also goes into the lists of categories, so a switch may move to another
        // sub-list without failing this test.
        const SettingsRow* row = SettingsRow::find(config.settings, key);
        ASSERT_NE(row, nullptr) << key;
        EXPECT_EQ(row->type, SettingsRow::Type::kSwitch) << key;
    }
    for (const char* action : {"color", "background", "gameLanguage", "uiLanguage"}) {
        const SettingsRow* row = SettingsRow::find(config.settings, action);
        ASSERT_NE(row, nullptr) << action;
        // These rows open another screen instead of holding a value, and "where" below names that
        // screen.
        EXPECT_EQ(row->type, SettingsRow::Type::kReDirect) << action;
        // The backgrounds are the player's own: the account's inventory.
        EXPECT_EQ(row->dataStore,
                  std::string(action) == "background" ? "accountDetail" : "appConfig")
            << action;
        EXPECT_EQ(row->where, "themes") << action;
    }
    // Used without a null check because the loop over the switches has already stopped the test if
    // this row is missing.
    EXPECT_EQ(SettingsRow::find(config.settings, "darkMode")->hideFor, "autoDarkMode");

    // The order counts here as well as the content.
    EXPECT_EQ(config.gameLanguage, (std::vector<std::string>{"es", "en", "fr", "it", "pt", "ca"}));
    std::vector<std::string> names;
    for (const InventoryItem& item : config.UserInventory) names.push_back(item.DisplayName);
    for (const char* free :
         {"wc_background", "wcf_background", "cats01_background", "cats02_background",
          "wm_background", "hw2020_background", "none_background"}) {
        // Only the presence of these names is required; the inventory may hold other items in any
        // order.
        EXPECT_NE(std::find(names.begin(), names.end(), free), names.end()) << free;
    }
}

TEST(SettingsConfig, ReadsEveryFieldOfARowAndNestedLists) {
    GameSettings config;
    // The row "r" sits inside the category "c", and the second inventory item has nothing but its
    // name, which shows that price and id may be left out.
    const std::string text = with(R"("settings": {"data": [
        {"name": "a", "nameDescription": "la", "type": "switch", "showWarning": "w",
         "hideFor": "h", "showFor": ["x", "y"]},
        {"name": "c", "nameDescription": "lc", "type": "category", "data": [
          {"name": "r", "nameDescription": "lr", "type": "re-direct", "dataStore": "appConfig",
           "dataStoreItems": "colors", "subType": "overlays", "where": "themes",
           "shopIconName": "setting"}]}]},
        "gameLanguage": {"pt": {}, "es": {}},
        "UserInventory": [{"DisplayName": "wc_background", "UnitPrice": 0, "ItemId": "i"},
                          {"DisplayName": "coins"}])");
    ASSERT_TRUE(GameSettings::parse(text, config).ok());
    ASSERT_EQ(config.settings.size(), 2U);
    const SettingsRow& a = config.settings[0];
    EXPECT_EQ(a.showWarning, "w");
    EXPECT_EQ(a.hideFor, "h");
    EXPECT_EQ(a.showFor, (std::vector<std::string>{"x", "y"}));
    // Found although it is not in the top list: the search goes down into the category's data.
    const SettingsRow* r = SettingsRow::find(config.settings, "r");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->dataStoreItems, "colors");
    EXPECT_EQ(r->shopIconName, "setting");
    // "pt" comes before "es" in the text on purpose. A reader that sorted the keys, as a plain
    // nlohmann::json object does, would give "es" first and fail.
    EXPECT_EQ(config.gameLanguage, (std::vector<std::string>{"pt", "es"})) << "the file's order";
    ASSERT_EQ(config.UserInventory.size(), 2U);
    EXPECT_TRUE(config.UserInventory[0].is_background());
    EXPECT_FALSE(config.UserInventory[1].is_background());
    EXPECT_EQ(config.UserInventory[0].UnitPrice, 0.0);
}

TEST(SettingsConfig, OptionalSectionsMayBeMissingButNotMalformed) {
    GameSettings bare;
    // With the colours alone the parse succeeds and each of the other sections comes out empty.
    ASSERT_TRUE(GameSettings::parse(with(""), bare).ok());
    EXPECT_TRUE(bare.settings.empty());
    EXPECT_TRUE(bare.gameLanguage.empty());
    EXPECT_TRUE(bare.UserInventory.empty());

    std::string deep = R"({"name": "leaf", "nameDescription": "l", "type": "switch"})";
    // Each round wraps the text in one more category. After kMaxDepth rounds there are that many
    // categories with the switch below them, one level more than the limit: a limit of 3 would
    // give 4 levels of rows.
    for (int i = 0; i < SettingsRow::kMaxDepth; ++i) {
        deep =
            R"({"name": "c", "nameDescription": "l", "type": "category", "data": [)" + deep + "]}";
    }
    // Each case breaks one rule and is otherwise well-formed JSON, so what is tested is the check
    // of the shape and not the JSON parser.
    const struct {
        const char* name;
        std::string sections;
    } cases[] = {
        {"settings not an object", R"("settings": [])"},
        {"settings without data", R"("settings": {})"},
        {"data not a list", R"("settings": {"data": {}})"},
        {"a row not an object", R"("settings": {"data": ["sound"]})"},
        {"a row without a name", R"("settings": {"data": [{"nameDescription": "l",
             "type": "switch"}]})"},
        {"a name not a text", R"("settings": {"data": [{"name": 1, "nameDescription": "l",
             "type": "switch"}]})"},
        {"an unknown type", R"("settings": {"data": [{"name": "a", "nameDescription": "l",
             "type": "slider"}]})"},
        {"a warning not a text", R"("settings": {"data": [{"name": "a", "nameDescription": "l",
             "type": "switch", "showWarning": true}]})"},
        {"showFor not a list of texts", R"("settings": {"data": [{"name": "a",
             "nameDescription": "l", "type": "switch", "showFor": ["x", 2]}]})"},
        {"a category without data", R"("settings": {"data": [{"name": "a",
             "nameDescription": "l", "type": "category"}]})"},
        {"sub-lists nested too deep", R"("settings": {"data": [)" + deep + "]}"},
        {"gameLanguage a list", R"("gameLanguage": ["es"])"},
        {"UserInventory not a list", R"("UserInventory": {})"},
        {"an item without DisplayName", R"("UserInventory": [{"ItemId": "x"}])"},
        {"a price that is a text", R"("UserInventory": [{"DisplayName": "x",
             "UnitPrice": "free"}])"},
    };
    for (const auto& c : cases) {
        // A new object for each case, so nothing left from one parse can affect the next.
        GameSettings config;
        // The exact code is compared, because a failure of another kind would not show that the
        // malformed section was recognised.
        EXPECT_EQ(GameSettings::parse(with(c.sections), config).code(), Status::Code::kCorruption)
            << c.name;
    }
}

}  // namespace
}  // namespace lumenta
