// The look through the hub and the start-up: the saved background and colour set come back.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/display/shapes.h"
#include "services/saved_keys.h"
#include "support/app_harness.h"

namespace lumenta {
namespace {

using testing::AppHarness;

// The stream is a temporary that closes at the end of the statement, so the file is complete on
// return. An existing file is replaced.
void write_saved(const std::filesystem::path& docs, const std::string& json) {
    std::ofstream(docs / "savedData.json") << json;
}

TEST(HubLook, TheStartUpRestoresTheSavedBackgroundAndColorSet) {
    AppHarness h;
    // Written before the start-up, which is when the saved values are taken over; the checks in
    // between still see the defaults.
    write_saved(h.docs(), R"({"backgroundImageSheetName":"wm_background","color":"llgg1"})");
    Globals& utils = h.utils();
    EXPECT_EQ(utils.currentBackground(), "wc_background") << "before the start-up";
    EXPECT_EQ(utils.currentColor(), "ab1");
    h.start();
    EXPECT_EQ(utils.currentBackground(), "wm_background");
    EXPECT_EQ(utils.currentColor(), "llgg1");

    Rectangle button(10, 10);
    // Stroke colours use the set last resolved and don't read the saved one. Alpha 0.5 belongs to
    // llgg1, while ab1's first colour is opaque, so this proves the start-up resolved the set.
    utils.setObjectStrokeColor(&button, 1);
    EXPECT_FLOAT_EQ(button.stroke.a, 0.5F) << "llgg1's first colour, resolved at start";
    Group group;
    ASSERT_NE(utils.returnBackgroundImage(group), nullptr);
}

TEST(HubLook, AnEmptySavedBackgroundKeepsTheDefault) {
    AppHarness h;
    write_saved(h.docs(), R"({"backgroundImageSheetName":""})");
    h.start();
    EXPECT_EQ(h.utils().currentBackground(), "wc_background");
    // Only the background in use falls back to the default; the saved empty text is not
    // overwritten.
    EXPECT_EQ(h.utils().getValue(saved_keys::kBackgroundImageSheetName), SavedValue(""));
}

TEST(HubLook, NoPictureChosenMakesNone) {
    AppHarness h;
    write_saved(h.docs(), R"({"backgroundImageSheetName":"none_background"})");
    h.start();
    Group group;
    EXPECT_EQ(h.utils().returnBackgroundImage(group), nullptr);
    // No empty sprite is left in the group either.
    EXPECT_TRUE(group.children().empty());
}

}  // namespace
}  // namespace lumenta
