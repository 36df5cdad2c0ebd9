// The texts through the hub, as screens use them: loaded by the start-up from the shipped file.
#include <gtest/gtest.h>

#include "services/saved_keys.h"
#include "support/app_harness.h"

namespace lumenta {
namespace {

using testing::AppHarness;

// The device language is set before the start, and the look-up before it must give an empty text
// because nothing is loaded yet. Afterwards "fr" is used, as no interface language is saved.
TEST(HubTexts, TheStartUpLoadsTheShippedTexts) {
    AppHarness h;
    h.device().language = "fr";
    EXPECT_EQ(h.utils().returnLocalString("info"), "") << "nothing before the start-up";
    h.start();
    Globals& utils = h.utils();
    EXPECT_EQ(utils.returnLanguage(), "fr");
    EXPECT_EQ(utils.returnLocalString("yes"), "Oui");
    EXPECT_EQ(utils.returnLocalString("yes", "it", std::nullopt), "Sì");
    // A value given for a text without a placeholder leaves no trace in the result.
    EXPECT_EQ(utils.returnLocalString("yes", "pt", 3), "Sim");
    EXPECT_EQ(utils.returnLocalString("yes", {{"var", 3}}), "Oui");
    EXPECT_EQ(utils.returnLocalStringWithTable("yes", {{"name", "Ana"}}), "Oui");
    EXPECT_EQ(utils.returnLocalString("no such key"), "");

    // The saved choice takes over from the device at the next look-up, without a restart. The game
    // language follows neither and stays "en".
    utils.setValue(saved_keys::kUiLanguage, "ca", true);
    EXPECT_EQ(utils.returnLocalString("play"), "Juga");
    EXPECT_EQ(utils.returnGameLanguage(), "en");
    utils.setLastPlayedLanguage("es");
    EXPECT_EQ(utils.getValue(saved_keys::kLastPlayedLanguage), SavedValue("es"));
}

TEST(HubTexts, ASavedLanguageThatNamesNoLanguageStillShowsTheMenuLabels) {
    testing::AppSetup setup;
    // "de" is not among the registered languages, so the Italian of the device must decide the
    // labels.
    setup.saved = {{"uiLanguage", "de"}};
    AppHarness h(setup);
    h.device().language = "it";
    h.start();
    h.run("wait 2600");
    const nlohmann::json screen = h.dump();
    bool play_shown = false;
    // One object with the Italian label is enough, wherever it stands in the dump.
    for (const auto& object : screen["objects"])
        play_shown = play_shown || object["text"] == "Gioca";
    EXPECT_TRUE(play_shown) << "the device's language, as when nothing is saved";
}

}  // namespace
}  // namespace lumenta
