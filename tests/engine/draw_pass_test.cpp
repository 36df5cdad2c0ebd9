// The draw pass: what the painter is given for a tree, without any backend.
#include "engine/render/draw_pass.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <variant>

#include "base/memory_file_system.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/text_engine.h"

namespace lumenta {
namespace {

// Builds small display trees on a stage and checks the list of paint commands made from them, so
// no painter or window is needed. Each test adds nodes, calls build() to flatten the tree into the
// shared list, and reads the commands back by position, which also checks their order. The content
// area is fixed by the constructor, so expected positions can be worked out by hand from its scale
// and offsets.
class DrawPassTest : public ::testing::Test {
  protected:
    // With these values a point (x, y) of the scene layer lands on pixel (10 + 2x, 4 + 2y); the
    // expected numbers in the tests follow from this.
    DrawPassTest() {
        area.scale = 2;
        area.offset_x = 10;
        area.offset_y = 4;
    }
    // The same list is filled again on each call, and a second build replaces the earlier
    // commands, so references taken from command() should not be kept across it.
    const DrawList& build() {
        build_draw_list(stage, area, assets, list);
        return list;
    }
    template <typename T>
    const T& command(std::size_t i) {
        // EXPECT_LT only records the failure and goes on; at() then throws on a bad index, and
        // std::get throws when the command is of another kind, so neither reads a wrong object.
        EXPECT_LT(i, list.commands.size());
        return std::get<T>(list.commands.at(i));
    }

    MemoryFileSystem files;
    std::ostringstream log;
    AssetCatalog assets{files, "/res", log};
    Stage stage;
    ContentArea area;
    DrawList list;
};

TEST_F(DrawPassTest, TransformsAnchorsAndScalesBecomeScreenPixels) {
    auto* group = stage.scene_layer().add(std::make_unique<Group>());
    group->x = 20;
    group->y = 30;
    // Half a unit here times the area's scale of 2 makes one pixel for each unit of the group, so
    // sizes, radius and outline keep their numbers.
    group->scale_x = group->scale_y = 0.5F;
    auto* rect = group->add(std::make_unique<Rectangle>(40, 20, 4));
    rect->x = 10;  // centred on (10, 0) of the group
    rect->fill = Color{1, 0, 0, 1};
    rect->stroke_width = 2;
    rect->stroke = Color{0, 0, 1, 1};
    build();
    ASSERT_EQ(list.commands.size(), 1U);
    const auto& r = command<DrawRect>(0);
    // Group origin at (10 + 20 * 2, 4 + 30 * 2) = (50, 64); 1 unit of the group is 1 pixel.
    EXPECT_FLOAT_EQ(r.box.x, 50 + (10 - 20));
    // The rectangle is centred on its position and 20 high, so its top is 64 - 10 = 54.
    EXPECT_FLOAT_EQ(r.box.y, 64 - 10);
    EXPECT_FLOAT_EQ(r.box.width, 40);
    EXPECT_FLOAT_EQ(r.box.height, 20);
    EXPECT_FLOAT_EQ(r.radius, 4);
    EXPECT_FLOAT_EQ(r.stroke_width, 2);
    EXPECT_EQ(list.background, stage.background);
}

// Of the five shapes added, one is painted. The others are hidden, fully transparent, without
// paint, or inside a hidden parent.
TEST_F(DrawPassTest, AlphaMultipliesDownTheTreeAndHiddenNodesAreLeftOut) {
    auto* group = stage.scene_layer().add(std::make_unique<Group>());
    group->alpha = 0.5F;
    auto* shown = group->add(std::make_unique<Circle>(5));
    shown->fill = Color{0, 1, 0, 0.8F};
    shown->alpha = 0.5F;
    group->add(std::make_unique<Circle>(5))->visible = false;
    group->add(std::make_unique<Circle>(5))->alpha = 0;
    auto* clear = group->add(std::make_unique<Rectangle>(5, 5));
    clear->fill = Color{0, 0, 0, 0};  // neither fill nor outline: nothing to paint
    auto* hidden_parent = stage.scene_layer().add(std::make_unique<Group>());
    hidden_parent->visible = false;
    // This circle is visible and filled, so only its parent can keep it out of the list.
    hidden_parent->add(std::make_unique<Circle>(5))->fill = Color{0, 0, 0, 1};
    build();
    ASSERT_EQ(list.commands.size(), 1U);
    const auto& c = command<DrawRect>(0);
    // The fill's own 0.8, the circle's 0.5 and the group's 0.5 multiply to 0.2.
    EXPECT_FLOAT_EQ(c.fill.a, 0.8F * 0.5F * 0.5F);
    EXPECT_FLOAT_EQ(c.radius, 10) << "a circle is a square with half its side as radius";
}

TEST_F(DrawPassTest, AGroupClipBracketsItsChildrenInWholePixels) {
    auto* outer = stage.scene_layer().add(std::make_unique<Group>());
    outer->x = 0.3F;
    outer->clip = Rect{0, 0, 10.2F, 5};
    outer->add(std::make_unique<Rectangle>(2, 2))->fill = Color{0, 0, 0, 1};
    stage.scene_layer().add(std::make_unique<Rectangle>(2, 2))->fill = Color{0, 0, 0, 1};
    build();
    // The order carries the meaning: push, the group's child, pop, then the sibling. If the pop
    // came later, the sibling would be cut off too.
    ASSERT_EQ(list.commands.size(), 4U);
    const auto& clip = command<PushClip>(0);
    // Pixels 10.6 .. 31 widen to 10 .. 31; 4 .. 14 stay.
    EXPECT_EQ(clip.box, (Rect{10, 4, 21, 10}));
    EXPECT_TRUE(std::holds_alternative<DrawRect>(list.commands[1]));
    EXPECT_TRUE(std::holds_alternative<PopClip>(list.commands[2]));
    EXPECT_TRUE(std::holds_alternative<DrawRect>(list.commands[3])) << "outside the clip";
}

TEST_F(DrawPassTest, PicturesResolveToTheirHighDensityVariantsWhereTheyExist) {
    // These contents are no PNG, so no natural size can be read; the "@2x" file is then taken
    // wherever it exists.
    files.put("/res/images/a.png", "x");
    files.put("/res/images/a@2x.png", "x");
    files.put("/res/images/b.png", "x");
    stage.scene_layer().add(std::make_unique<Image>("images/a.png", 10, 10));
    stage.scene_layer().add(std::make_unique<Image>("images/b.png", 10, 10));
    assets.set_use_2x(true);
    build();
    ASSERT_EQ(list.commands.size(), 2U);
    EXPECT_EQ(command<DrawImage>(0).file, "images/a@2x.png");
    EXPECT_EQ(command<DrawImage>(1).file, "images/b.png");
    // The target is 10 units at 2 pixels each, whichever file is drawn into it.
    EXPECT_FLOAT_EQ(command<DrawImage>(0).target.width, 20);
    assets.set_use_2x(false);
    build();
    EXPECT_EQ(command<DrawImage>(0).file, "images/a.png");
}

// A frame with a picture of its own is drawn from that file whole, into the place the sheet's
// frame would take (a trimmed frame keeps its offset); the other frames are cut from the sheet.
TEST_F(DrawPassTest, AFrameWithItsOwnPictureIsDrawnFromItInTheSamePlace) {
    // Frame 1 is trimmed: 16 by 18 pixels kept from a 20 by 20 picture, starting at (2, 1). Frame
    // 2 is untrimmed.
    const char* descriptor =
        R"({"sheetContentWidth": 40, "sheetContentHeight": 20,
            "frames": [{"x": 0, "y": 0, "width": 16, "height": 18,
                        "sourceX": 2, "sourceY": 1, "sourceWidth": 20, "sourceHeight": 20},
                       {"x": 20, "y": 0, "width": 20, "height": 20}],
            "frameIndex": {"f1": 1, "f2": 2}})";
    auto own = SpriteSheet::parse(descriptor, "images/s.png", 1);
    ASSERT_TRUE(own);
    // The file has to be set before the sheet is moved into a pointer to const, after which it can
    // no longer be changed.
    own->set_frame_file(1, "images/f1.png");
    const auto with_file = std::make_shared<const SpriteSheet>(std::move(*own));
    const auto sheet_only =
        std::make_shared<const SpriteSheet>(*SpriteSheet::parse(descriptor, "images/s.png", 1));
    // This order fixes the indices used below: 0 and 1 are frames 1 and 2 of the sheet with a
    // file, 2 and 3 the same frames of the plain sheet.
    for (const auto& sheet : {with_file, sheet_only}) {
        for (const int frame : {1, 2}) {
            auto* sprite = stage.scene_layer().add(std::make_unique<Sprite>(sheet, frame));
            sprite->size_w = sprite->size_h = 40;
        }
    }
    build();
    ASSERT_EQ(list.commands.size(), 4U);
    const auto& from_file = command<DrawImage>(0);
    EXPECT_EQ(from_file.file, "images/f1.png");
    // Without a source rectangle the whole file is drawn, while the sheet must be cut to the
    // frame's 16 by 18 pixels.
    EXPECT_FALSE(from_file.has_source);
    const auto& from_sheet = command<DrawImage>(2);
    EXPECT_EQ(from_sheet.file, "images/s.png");
    EXPECT_TRUE(from_sheet.has_source);
    EXPECT_EQ(from_sheet.source.width, 16);
    EXPECT_FLOAT_EQ(from_file.target.x, from_sheet.target.x);
    EXPECT_FLOAT_EQ(from_file.target.y, from_sheet.target.y);
    // 20 picture pixels shown 40 units wide at 2 screen pixels a unit: 4 pixels each.
    EXPECT_FLOAT_EQ(from_file.target.width, 16 * 4);
    EXPECT_FLOAT_EQ(from_file.target.height, 18 * 4);
    EXPECT_FLOAT_EQ(from_sheet.target.width, 16 * 4);
    EXPECT_FLOAT_EQ(from_sheet.target.height, 18 * 4);
    EXPECT_EQ(command<DrawImage>(1).file, "images/s.png") << "frame 2 has no file";
    EXPECT_TRUE(command<DrawImage>(1).has_source);
}

TEST_F(DrawPassTest, TextsCarryTheirBoxAndScaleButEmptyTextsNothing) {
    FixedTextEngine measurer;
    TextStyle style;
    style.size = 10;
    style.align = TextAlign::kCenter;
    auto* text = stage.scene_layer().add(std::make_unique<Text>(measurer, "abcd", style));
    // Anchors of 0 put the text's top left corner on its position, which is the area's own offset,
    // (10, 4).
    text->anchor_x = 0;
    text->anchor_y = 0;
    // Only the width is stretched, so the two scales differ: 2 * 2 = 4 across and 2 down.
    text->scale_x = 2;
    stage.scene_layer().add(std::make_unique<Text>(measurer, "", style));
    build();
    ASSERT_EQ(list.commands.size(), 1U);
    const auto& t = command<DrawText>(0);
    EXPECT_EQ(t.text, "abcd");
    EXPECT_FLOAT_EQ(t.left, 10);
    EXPECT_FLOAT_EQ(t.top, 4);
    // Four letters of 6 units, doubled by the text's scale and again by the area's, make 96
    // pixels.
    EXPECT_FLOAT_EQ(t.box_width, 4 * 6 * 2 * 2);
    EXPECT_FLOAT_EQ(t.scale_x, 4);
    EXPECT_FLOAT_EQ(t.scale_y, 2);
    EXPECT_EQ(t.style, style);
}

TEST_F(DrawPassTest, LinesAreMappedPointByPoint) {
    auto* line = stage.scene_layer().add(std::make_unique<Line>(Point{0, 0}, Point{10, 5}));
    line->x = 1;
    line->stroke_width = 3;
    line->stroke = Color{1, 1, 1, 0.5F};
    stage.scene_layer().add(std::make_unique<Line>(Point{0, 0}, Point{1, 1}));  // no width
    build();
    ASSERT_EQ(list.commands.size(), 1U);
    const auto& l = command<DrawLine>(0);
    ASSERT_EQ(l.points.size(), 2U);
    // The line's x of 1 is added before scaling: 10 + (0 + 1) * 2 = 12, and for the far end 10 +
    // (10 + 1) * 2 = 32.
    EXPECT_EQ(l.points[0], (Point{12, 4}));
    EXPECT_EQ(l.points[1], (Point{32, 14}));
    // The width of 3 is scaled by 2, like the points.
    EXPECT_FLOAT_EQ(l.width, 6);
    EXPECT_TRUE(l.round_caps);
}

}  // namespace
}  // namespace lumenta
