/*
 * Checks how the look turns saved choices into dark mode, colours and background pictures. Tests
 * save a value through the fixture, call the look and inspect the node or sprite it changed. Fill
 * colours read the saved set on each call and remember it, while stroke colours only use the
 * remembered one, so the order of calls matters. A background is chosen by name, and each picture
 * made from it is added to the group passed in.
 */
#include "helpers/look.h"

#include <set>

#include "engine/display/shapes.h"
#include "helpers/background_sets.h"
#include "look/look_fixture.h"

namespace lumenta {
namespace {

using testing::LookTest;

// Allows for float rounding when a hex byte becomes a fraction.
constexpr float kEps = 1e-4F;

void expect_color(const Color& got, const char* hex, float alpha, const std::string& what) {
    const Color want = Color::hex(hex, alpha);
    EXPECT_NEAR(got.r, want.r, kEps) << what;
    EXPECT_NEAR(got.g, want.g, kEps) << what;
    EXPECT_NEAR(got.b, want.b, kEps) << what;
    EXPECT_NEAR(got.a, want.a, kEps) << what;
}

TEST_F(LookTest, DarkModeFollowsTheSystemOrTheSwitch) {
    struct Case {
        const char* name;
        std::optional<int> auto_dark;
        std::optional<int> dark;
        bool system_dark;
        bool expected;
    };
    // With auto on, the system decides and the switch is ignored, as the third case shows. With
    // auto off or never saved, the switch decides, and a missing switch means light.
    const Case cases[] = {
        {"auto, system dark", 1, 0, true, true},
        {"auto, system dark, switch on", 1, 1, true, true},
        {"auto, system light, switch on", 1, 1, false, false},
        {"manual, switch on", 0, 1, true, true},
        {"manual, switch off, system dark", 0, 0, true, false},
        {"nothing saved", std::nullopt, std::nullopt, true, false},
        {"only the switch saved", std::nullopt, 1, false, true},
    };
    for (const Case& c : cases) {
        // A missing value has to be removed, since the same saved data serves all the cases and
        // would keep the one before.
        if (c.auto_dark)
            save(saved_keys::kAutoDarkMode, *c.auto_dark);
        else
            forget(saved_keys::kAutoDarkMode);
        if (c.dark)
            save(saved_keys::kDarkMode, *c.dark);
        else
            forget(saved_keys::kDarkMode);
        device.dark = c.system_dark;
        EXPECT_EQ(look.isDarkMode(), c.expected) << c.name;
        EXPECT_EQ(look.stage_color(), Color::grey(c.expected ? 0.1F : 0.9F)) << c.name;
    }
}

TEST_F(LookTest, TheShippedColorSetsHoldTheirFiveColors) {
    const struct {
        const char* set;
        int index;
        const char* hex;
        float alpha;
    } cases[] = {
        {"original", 1, "#D46C42", 1},     {"original", 3, "#DEA087", 0.87F},
        {"original", 5, "#DEA087", 0.87F}, {"ab1", 1, "#0DB0FE", 1},
        {"ab1", 2, "#0BD8E6", 0.9F},       {"ab1", 3, "#19FCCB", 0.99F},
        {"ab1", 5, "#0DFE41", 1},          {"llgg1", 1, "#803945", 0.5F},
        {"llgg1", 2, "#FF738A", 1},        {"llgg1", 5, "#CC99A2", 0.8F},
    };
    std::vector<std::string> names;
    for (const auto& set : settings.colors.sets()) names.push_back(set.name);
    // The order is checked as well as the names: sets come as they stand in the file.
    EXPECT_EQ(names, (std::vector<std::string>{"original", "ab1", "llgg1"}));
    for (const auto& c : cases) {
        const auto got = settings.colors.color(c.set, c.index);
        ASSERT_TRUE(got) << c.set << " " << c.index;
        expect_color(*got, c.hex, c.alpha, std::string(c.set) + " " + std::to_string(c.index));
    }
}

// Nothing tells the look that the saved value changed; the next call has to find out by itself.
TEST_F(LookTest, SetObjectColorResolvesTheSavedSetEveryTime) {
    Rectangle node{10, 10};
    look.setObjectColor(&node, 1);
    EXPECT_EQ(look.currentColor(), "ab1") << "nothing saved";
    expect_color(node.fill, "#0DB0FE", 1, "ab1 1");

    save(saved_keys::kColor, "llgg1");
    look.setObjectColor(&node, 1);
    EXPECT_EQ(look.currentColor(), "llgg1");
    expect_color(node.fill, "#803945", 0.5F, "llgg1 1");

    save(saved_keys::kColor, "original");
    // The object may be null: the call then only makes the saved set the current one, which the
    // stroke test uses.
    look.setObjectColor(nullptr, 2);
    EXPECT_EQ(look.currentColor(), "original") << "a missing object still resolves the set";
}

TEST_F(LookTest, BadSavedSetsAndIndicesChangeNothing) {
    Rectangle node{10, 10};
    node.fill = Color::grey(0.3F);
    save(saved_keys::kColor, "llgg1");
    // Indices run from 1 to 5, so these are the nearest ones outside. The fill stays grey, yet the
    // calls still make llgg1 the current set.
    look.setObjectColor(&node, 0);
    look.setObjectColor(&node, 6);
    EXPECT_EQ(node.fill, Color::grey(0.3F));

    save(saved_keys::kColor, "nosuchset");
    // The colour comes from llgg1, the last good set, and not from the default ab1.
    look.setObjectColor(&node, 2);
    EXPECT_EQ(look.currentColor(), "llgg1") << "an unknown name keeps the last set";
    expect_color(node.fill, "#FF738A", 1, "llgg1 2");
    // A saved number where a text belongs is treated like an unknown name.
    save(saved_keys::kColor, 3);
    look.setObjectColor(&node, 2);
    EXPECT_EQ(look.currentColor(), "llgg1");
}

TEST_F(LookTest, StrokeColorUsesTheSetLastResolved) {
    save(saved_keys::kColor, "original");
    Rectangle node{10, 10};
    // "original" is already saved, but no call has resolved it, so the stroke still comes from the
    // default ab1.
    look.setObjectStrokeColor(&node, 2);
    expect_color(node.stroke, "#0BD8E6", 0.9F, "ab1 before any setObjectColor");

    look.setObjectColor(nullptr, 1);
    look.setObjectStrokeColor(&node, 2);
    expect_color(node.stroke, "#F8C927", 1, "original once resolved");
    // A null object must be accepted here too; reaching the end is the check.
    look.setObjectStrokeColor(nullptr, 2);
}

TEST_F(LookTest, TheBackgroundCoversTheVisibleArea) {
    // The picture is 640 by 960 and is scaled by the larger of w/640 and h/960, keeping its shape.
    // For 320 by 569 the height decides: 569/960 gives a width of 379.33, wider than the screen.
    // For 360 by 480 the width decides: 360/640 gives a height of 540.
    const struct {
        float w, h, pic_w, pic_h;
    } cases[] = {
        {320, 569, 640 * 569 / 960.0F, 569},
        {360, 480, 360, 540},
        {320, 480, 320, 480},
        {480, 480, 480, 720},
    };
    Group group;
    for (const auto& c : cases) {
        content.visible_width = c.w;
        content.visible_height = c.h;
        Sprite* picture = look.returnBackgroundImage(group);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->parent(), &group);
        EXPECT_NEAR(picture->width(), c.pic_w, 0.01F) << c.w << "x" << c.h;
        EXPECT_NEAR(picture->height(), c.pic_h, 0.01F) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(picture->alpha, 0.5F);
    }
    // Each call adds a picture and leaves the earlier ones alone, so the first still has the size
    // of the first case.
    EXPECT_NEAR(group.children().front()->width(), 379.33F, 0.01F);
}

TEST_F(LookTest, EachPictureIsAFrameOfTheSetDrawnAtRandom) {
    Group group;
    const auto& sheet = look.backgroundTileSheet();
    ASSERT_NE(sheet, nullptr);
    // Holds frame numbers looked up by name, because the order of frames in the sheet needn't
    // follow the numbers in their names.
    std::set<int> set_frames;
    for (int i = 1; i <= background_sets::kFrames; ++i) {
        const auto frame = sheet->getFrameIndex("wc_background" + std::to_string(i));
        ASSERT_TRUE(frame) << i;
        set_frames.insert(*frame);
    }
    std::set<int> seen;
    // With six frames, 200 draws are plenty to meet each one, and the fixture's fixed seed keeps
    // the outcome the same on each run.
    for (int i = 0; i < 200; ++i) seen.insert(look.returnBackgroundImage(group)->frame);
    // Equality works both ways: no frame of the set is left out, and none from outside it is
    // drawn.
    EXPECT_EQ(seen, set_frames);
}

TEST_F(LookTest, ChoosingABackgroundSavesAndLoadsIt) {
    EXPECT_EQ(look.currentBackground(), "wc_background");
    look.updateBackgroundImageSheet("cats01_background");
    EXPECT_EQ(saved.getValue(saved_keys::kBackgroundImageSheetName),
              SavedValue("cats01_background"));
    EXPECT_EQ(look.currentBackground(), "cats01_background");
    Group group;
    const Sprite* picture = look.returnBackgroundImage(group);
    ASSERT_NE(picture, nullptr);
    // The sprite must use the newly loaded sheet, not the one of the default background.
    EXPECT_EQ(picture->sheet, look.backgroundTileSheet());
    EXPECT_NE(look.backgroundTileSheet()->image_path().find("cats01_background"),
              std::string::npos);

    look.updateBackgroundImageSheet("none_background");
    EXPECT_EQ(saved.getValue(saved_keys::kBackgroundImageSheetName), SavedValue("none_background"));
    EXPECT_EQ(look.returnBackgroundImage(group), nullptr);
    // Only the picture made before the change is there: choosing none adds nothing and doesn't
    // take the old one away.
    EXPECT_EQ(group.children().size(), 1U);
}

TEST_F(LookTest, AnUnknownOrUnsafeBackgroundNameShowsNoPicture) {
    Group group;
    // A name with no files, one that climbs out of the folder, an empty one and one with a slash.
    for (const char* name : {"nosuch_background", "../helpers/gameSettings", "", "a/b"}) {
        look.updateBackgroundImageSheet(name);
        // The name is kept as chosen even when it gives no picture. The empty one is kept too,
        // unlike at start-up, where an empty saved name leaves the default in use.
        EXPECT_EQ(look.currentBackground(), name);
        EXPECT_EQ(look.returnBackgroundImage(group), nullptr) << name;
    }
    EXPECT_TRUE(group.children().empty());
    look.updateBackgroundImageSheet("wm_background");
    // A failed choice must not block the ones after it.
    EXPECT_NE(look.returnBackgroundImage(group), nullptr) << "a good choice later works again";
}

// Goes through the shipped files, so a new set added to the list is checked as well.
TEST_F(LookTest, EveryBackgroundSetHasSixFramesOfTheFullSize) {
    Group group;
    for (std::string_view name : background_sets::kAll) {
        look.updateBackgroundImageSheet(name);
        const auto& sheet = look.backgroundTileSheet();
        ASSERT_NE(sheet, nullptr) << name;
        for (int i = 1; i <= background_sets::kFrames; ++i) {
            // Frames are named after the set with a number from 1, such as "wm_background1".
            const auto number = sheet->getFrameIndex(std::string(name) + std::to_string(i));
            ASSERT_TRUE(number) << name << i;
            const SheetFrame* frame = sheet->frame(*number);
            EXPECT_EQ(frame->source_width, 640) << name << i;
            // The height may be up to 2 off 960, while the width must be exact.
            EXPECT_NEAR(frame->source_height, 960, 2) << name << i;
        }
    }
}

}  // namespace
}  // namespace lumenta
