// The asset catalogue reads only through the file system it is given.
#include "engine/assets/asset_catalog.h"

#include <gtest/gtest.h>

#include <sstream>

#include "base/memory_file_system.h"

namespace lumenta {
namespace {

// The first 24 bytes of a PNG of `w` x `h` pixels: signature, then the IHDR chunk's size.
std::string png_head(std::uint32_t w, std::uint32_t h) {
    std::string s = "\x89PNG\r\n\x1a\n";
    // The length is given because the text begins with zero bytes; without it the string would end
    // at once. Four length bytes (0x0d is 13, the size of the IHDR data) and four letters make 8.
    s += std::string("\0\0\0\x0dIHDR", 8);
    for (const std::uint32_t v : {w, h}) {
        // PNG stores numbers with the highest byte first, so 900, which is 0x384, is written as 00
        // 00 03 84.
        for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
    }
    // What follows is no picture data, so a size can be found only by reading the header and not
    // by decoding.
    return s + "rest of the picture";
}

// One catalogue answers every case, and a refused file gives nullopt instead of a made-up size.
// The log is captured so that the complaint about the missing file can be checked.
TEST(AssetCatalog, NaturalSizeReadsThePngHeaderAndRefusesWhatIsNotOne) {
    MemoryFileSystem files;
    std::ostringstream log;
    AssetCatalog assets(files, "/res", log);
    files.put("/res/a.png", png_head(900, 300));
    files.put("/res/zero.png", png_head(0, 300));
    // 0x7FFFFFFF still fits a 32-bit int, so this width has to be refused for being too large, not
    // because it turns negative.
    files.put("/res/huge.png", png_head(0x7FFFFFFF, 4));
    // Six bytes, cut off inside the eight-byte signature.
    files.put("/res/short.png", "\x89PNG\r\n");
    // Forty bytes are long enough for a header, so it is the wrong signature that must be noticed
    // here.
    files.put("/res/text.png", std::string(40, 'x'));
    struct Case {
        const char* path;
        std::optional<std::pair<int, int>> size;
    };
    const Case cases[] = {
        {"a.png", std::make_pair(900, 300)}, {"zero.png", std::nullopt},
        {"huge.png", std::nullopt},          {"short.png", std::nullopt},
        {"text.png", std::nullopt},          {"missing.png", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(assets.natural_size(c.path), c.size);
    }
    // Sizes are kept: a second ask reads nothing.
    const std::size_t reads = files.reads("/res/a.png");
    EXPECT_EQ(assets.natural_size("a.png"), std::make_pair(900, 300));
    EXPECT_EQ(files.reads("/res/a.png"), reads);
    EXPECT_NE(log.str().find("missing.png"), std::string::npos);
}

// On dense screens a picture's "@2x" file is drawn only where the plain one would be enlarged;
// each file is asked once.
TEST(AssetCatalog, ResolvesToTheHighDensityFileOnlyWhereThePlainOneIsTooSmall) {
    MemoryFileSystem files;
    std::ostringstream log;
    AssetCatalog assets(files, "/res", log);
    // The plain picture is 448 wide and its "@2x" file twice that, so 448 is the width where the
    // choice turns.
    files.put("/res/images/logo.png", png_head(448, 176));
    files.put("/res/images/logo@2x.png", png_head(896, 352));
    files.put("/res/images/plain.png", png_head(64, 64));
    struct Case {
        bool use_2x;
        const char* path;
        float shown;
        const char* file;
    };
    // At 448.4 the plain file still serves, since less than half a pixel of enlargement is
    // tolerated, while 672 needs the larger one. With the switch off, even 896 stays with the
    // plain file, and a path without any file comes back unchanged.
    const Case cases[] = {
        {false, "images/logo.png", 896, "images/logo.png"},
        {true, "images/logo.png", 448, "images/logo.png"},
        {true, "images/logo.png", 448.4F, "images/logo.png"},
        {true, "images/logo.png", 300, "images/logo.png"},
        {true, "images/logo.png", 672, "images/logo@2x.png"},
        {true, "images/plain.png", 128, "images/plain.png"},  // no "@2x" file
        {true, "images/missing.png", 10, "images/missing.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " at " + std::to_string(c.shown));
        // The switch changes on a catalogue already in use, so what it keeps for a path must not
        // fix the answer for another width.
        assets.set_use_2x(c.use_2x);
        EXPECT_EQ(assets.resolve(c.path, c.shown), c.file);
    }
    const std::size_t reads = files.reads("/res/images/logo.png");
    // Ten more questions at two widths, as frames being drawn would ask them, must be answered
    // from what is kept.
    for (int frame = 0; frame < 5; ++frame) {
        EXPECT_EQ(assets.resolve("images/logo.png", 672), "images/logo@2x.png");
        EXPECT_EQ(assets.resolve("images/logo.png", 400), "images/logo.png");
    }
    EXPECT_EQ(files.reads("/res/images/logo.png"), reads);
}

TEST(AssetCatalog, SheetsPreferTheirHighDensityDescriptorAndAreKept) {
    MemoryFileSystem files;
    std::ostringstream log;
    AssetCatalog assets(files, "/res", log);
    // Both densities get the same text, so the image path and the content scale alone show which
    // descriptor was chosen.
    const std::string sheet =
        R"({"sheetContentWidth": 4, "sheetContentHeight": 4,
            "frames": [{"x": 0, "y": 0, "width": 4, "height": 4}], "frameIndex": {"a": 1}})";
    files.put("/res/images/s.json", sheet);
    files.put("/res/images/s@2x.json", sheet);
    // This is valid JSON with the wrong shape: the frames are a number, so the sheet must be
    // refused after parsing, not by the parser.
    files.put("/res/images/broken.json", "{\"frames\": 7}");

    const auto plain = assets.sheet("images/s");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->image_path(), "images/s.png");
    EXPECT_EQ(plain->content_scale(), 1);
    // Comparing the pointers proves that it is the same sheet object; an equal but newly parsed
    // one would fail.
    EXPECT_EQ(assets.sheet("images/s"), plain) << "kept, not parsed again";

    assets.set_use_2x(true);
    // The plain sheet is already kept under this name, yet after the switch the dense one must be
    // returned in its place.
    const auto dense = assets.sheet("images/s");
    ASSERT_NE(dense, nullptr);
    EXPECT_EQ(dense->image_path(), "images/s@2x.png");
    EXPECT_EQ(dense->content_scale(), 2);

    // Both failures give a null sheet, and only the log tells a malformed descriptor from an
    // absent one.
    EXPECT_EQ(assets.sheet("images/broken"), nullptr);
    EXPECT_EQ(assets.sheet("images/none"), nullptr);
    EXPECT_NE(log.str().find("malformed sprite sheet images/broken"), std::string::npos);
    EXPECT_NE(log.str().find("cannot read sprite sheet images/none"), std::string::npos);
}

// A frame drawn from a picture of its own is taken only when that file is beside the sheet
// with exactly the frame's size and a name that stays in the folder.
TEST(AssetCatalog, SheetFramesFindTheirOwnPicturesBesideTheSheet) {
    MemoryFileSystem files;
    std::ostringstream log;
    AssetCatalog assets(files, "/res", log);
    // Frame 1 has a matching picture. Frame 2's picture has another size, and frame 3 has none.
    // Frame 4 is named "..", and its file "...png" is exactly 10 by 10, so only the name can rule
    // it out. Frame 5 is named after the sheet itself.
    files.put("/res/images/bg.json",
              R"({"sheetContentWidth": 40, "sheetContentHeight": 20,
                  "frames": [{"x": 0, "y": 0, "width": 20, "height": 20},
                             {"x": 20, "y": 0, "width": 10, "height": 20},
                             {"x": 30, "y": 0, "width": 10, "height": 20},
                             {"x": 30, "y": 0, "width": 10, "height": 10},
                             {"x": 0, "y": 10, "width": 5, "height": 5}],
                  "frameIndex": {"bg1": 1, "bg2": 2, "bg3": 3, "..": 4, "bg": 5}})");
    files.put("/res/images/bg.png", png_head(40, 20));
    files.put("/res/images/bg1.png", png_head(20, 20));    // the frame's own picture
    files.put("/res/images/bg2.png", png_head(640, 960));  // another size: not this frame
    files.put("/res/images/...png", png_head(10, 10));     // a name that is no plain name
    files.put("/res/images/bg@2x.json",
              R"({"sheetContentWidth": 40, "sheetContentHeight": 40,
                  "frames": [{"x": 0, "y": 0, "width": 40, "height": 40}],
                  "frameIndex": {"bg1": 1}})");
    // The dense frame is 40 by 40 in its own descriptor, so its picture must be 40 by 40 as well;
    // the 20 by 20 one would not match.
    files.put("/res/images/bg1@2x.png", png_head(40, 40));

    const auto sheet = assets.sheet("images/bg");
    ASSERT_NE(sheet, nullptr);
    const struct {
        int frame;
        // Frames count from 1 to 5 here, and the numbers 0 and 9 outside that range give an empty
        // name rather than an error.
        const char* file;
    } cases[] = {{1, "images/bg1.png"}, {2, ""}, {3, ""}, {4, ""}, {5, ""}, {0, ""}, {9, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        EXPECT_EQ(sheet->frame_file(c.frame), c.file);
    }
    EXPECT_EQ(files.reads("/res/images/bg3.png"), 0u) << "a file not in the folder is not read";
    EXPECT_EQ(files.reads("/res/images/bg.png"), 0u) << "the sheet itself is no frame's picture";

    assets.set_use_2x(true);
    const auto dense = assets.sheet("images/bg");
    ASSERT_NE(dense, nullptr);
    EXPECT_EQ(dense->frame_file(1), "images/bg1@2x.png");
}

// The picture does exist and has a good header, so the nullopt comes from the failing read and not
// from a missing file.
TEST(AssetCatalog, AFailingFileSystemLeavesNoPictureAndNoCrash) {
    MemoryFileSystem files;
    std::ostringstream log;
    AssetCatalog assets(files, "/res", log);
    files.put("/res/a.png", png_head(10, 10));
    files.set_fail_reads(true);
    EXPECT_EQ(assets.natural_size("a.png"), std::nullopt);
    EXPECT_EQ(assets.sheet("images/s"), nullptr);
}

}  // namespace
}  // namespace lumenta
