// Sprite-sheet descriptors: frames, trim data, the frame index and malformed input.
#include "engine/display/sprite_sheet.h"

#include <gtest/gtest.h>

#include "engine/display/image.h"

namespace lumenta {
namespace {

// The second frame is trimmed: 20x24 pixels are stored, from a 32x32 picture in which they sit at
// (6, 4).
constexpr const char* kSheet = R"({
  "sheetContentWidth": 64, "sheetContentHeight": 32,
  "frames": [
    {"x": 0, "y": 0, "width": 32, "height": 32},
    {"x": 32, "y": 4, "width": 20, "height": 24, "sourceX": 6, "sourceY": 4,
     "sourceWidth": 32, "sourceHeight": 32}
  ],
  "frameIndex": {"back": 1, "zoom": 2}
})";

TEST(SpriteSheet, ReadsFramesTrimDataAndTheIndex) {
    const auto sheet = SpriteSheet::parse(kSheet, "images/x@2x.png", 2);
    ASSERT_TRUE(sheet.has_value());
    EXPECT_EQ(sheet->getFrameIndex("zoom"), 2);
    EXPECT_FALSE(sheet->getFrameIndex("nope").has_value());
    const SheetFrame* untrimmed = sheet->frame(1);
    ASSERT_NE(untrimmed, nullptr);
    // The first frame gives no source size, so its own width stands in.
    EXPECT_EQ(untrimmed->source_width, 32);
    const SheetFrame* trimmed = sheet->frame(2);
    ASSERT_NE(trimmed, nullptr);
    EXPECT_EQ(trimmed->source_x, 6);
    EXPECT_EQ(trimmed->source_height, 32);
    // Frames are numbered from 1, so with two frames both 3 and 0 are out of range and give null.
    EXPECT_EQ(sheet->frame(3), nullptr);
    EXPECT_EQ(sheet->frame(0), nullptr);

    // A sprite shows the untrimmed size, in content units of the "@2x" sheet.
    const Sprite sprite(std::make_shared<const SpriteSheet>(*sheet), 2);
    // The source size of 32 divided by the scale of 2 gives 16. The stored size would have given
    // 10 by 12.
    EXPECT_FLOAT_EQ(sprite.width(), 16);
    EXPECT_FLOAT_EQ(sprite.height(), 16);
}

TEST(SpriteSheet, RefusesMalformedDescriptors) {
    // Besides text that isn't a JSON object, these cover missing frames, a number given as a
    // string, a frame reaching 60 + 8 = 68 on a sheet 64 wide, a negative width, an index entry
    // pointing to a frame that isn't there, and a frame that is no object.
    const char* bad[] = {
        "",
        "[]",
        "not json",
        R"({"sheetContentWidth": 64, "sheetContentHeight": 32})",
        R"({"sheetContentWidth": "64", "sheetContentHeight": 32, "frames": []})",
        R"({"sheetContentWidth": 64, "sheetContentHeight": 32, "frames": [{"x": 60, "y": 0, "width": 8, "height": 8}]})",
        R"({"sheetContentWidth": 64, "sheetContentHeight": 32, "frames": [{"x": 0, "y": 0, "width": -1, "height": 8}]})",
        R"({"sheetContentWidth": 64, "sheetContentHeight": 32, "frames": [], "frameIndex": {"a": 1}})",
        R"({"sheetContentWidth": 64, "sheetContentHeight": 32, "frames": [7]})",
    };
    for (const char* text : bad) {
        EXPECT_FALSE(SpriteSheet::parse(text, "x.png", 1).has_value()) << text;
    }
}

}  // namespace
}  // namespace lumenta
