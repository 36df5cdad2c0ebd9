// The PNG codec: every shape of PNG the format allows decodes to the right RGBA pixels, files
// that are damaged, cut short or lie about their size are refused with a status, and what the
// encoder writes decodes to the same pixels. The fixtures are made here with libpng's writer
// or byte by byte.
#include "engine/sdl/png_codec.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace lumenta {
namespace {

using Rgba = std::array<std::uint8_t, 4>;

// libpng calls this once for each piece it writes, so it must append and not assign. The io
// pointer is the string that Fixture::write hands to png_set_write_fn.
void append_bytes(png_structp png, png_bytep data, png_size_t size) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), size);
}

// A PNG written by libpng from raw rows (samples as the format stores them, 16-bit ones big
// endian), with an optional palette and transparency chunk.
struct Fixture {
    // The cases below fill the fields by position, from width to rows, so a field added or moved
    // here shifts the values in all of them.
    int width = 0;
    int height = 0;
    int color_type = PNG_COLOR_TYPE_RGB;
    // Bits per sample, or per index for a palette. Rows with a depth below 8 must come already
    // packed, the leftmost pixel in the highest bits.
    int depth = 8;
    bool interlaced = false;
    std::vector<png_color> palette;
    // One alpha per palette entry, counted from the first; it may be shorter than the palette.
    // write() passes no transparent colour for grey or RGB, so this serves palette pictures.
    std::vector<png_byte> trns;
    // One entry per picture row, height in all, and each must hold the full packed row. libpng
    // gets bare pointers without lengths and would read past a row that is too short.
    std::vector<std::vector<png_byte>> rows;

    // Gives the whole file as bytes, or an empty string when libpng reports an error. The header,
    // palette and transparency are set on info first, since png_write_png then writes everything
    // from info in one call.
    std::string write() const {
        std::string out;
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        // setjmp returns 0 on the first pass. An error in a later libpng call jumps back here with
        // another value; both structs are then freed and the empty result tells the caller.
        if (setjmp(png_jmpbuf(png)) != 0) {  // NOLINT(cert-err52-cpp): libpng's error path
            png_destroy_write_struct(&png, &info);
            return {};
        }
        png_set_write_fn(png, &out, append_bytes, nullptr);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                     depth, color_type, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        if (!palette.empty())
            png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
        if (!trns.empty())
            png_set_tRNS(png, info, trns.data(), static_cast<int>(trns.size()), nullptr);
        std::vector<png_bytep> pointers;
        pointers.reserve(rows.size());
        // libpng's row type is not const although writing reads the rows only, hence the cast. The
        // pointers refer into this fixture, which stays alive until the write is over.
        for (const auto& row : rows) pointers.push_back(const_cast<png_bytep>(row.data()));
        png_set_rows(png, info, pointers.data());
        // The identity transform leaves the samples as they stand, so packed 2-bit indices and
        // big-endian 16-bit samples reach the file just as a case spells them.
        png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
        png_destroy_write_struct(&png, &info);
        return out;
    }
};

// Expects a surface in RGBA32, whose bytes lie in memory as red, green, blue, alpha on any
// machine. The result runs row by row from the top and has no padding.
std::vector<Rgba> pixels_of(const SDL_Surface& s) {
    std::vector<Rgba> out;
    for (int y = 0; y < s.h; ++y) {
        // The pitch is the length of a row in bytes and can exceed w * 4, so rows are found
        // through it and not by counting pixels.
        const auto* row = static_cast<const std::uint8_t*>(s.pixels) + y * s.pitch;
        for (int x = 0; x < s.w; ++x) {
            const std::uint8_t* p = row + x * 4;
            out.push_back({p[0], p[1], p[2], p[3]});
        }
    }
    return out;
}

// want lists the expected pixels in the order of pixels_of: left to right, then top to bottom.
struct ShapeCase {
    const char* name;
    Fixture fixture;
    std::vector<Rgba> want;
};

std::vector<ShapeCase> shape_cases() {
    std::vector<ShapeCase> cases;
    const std::vector<png_color> palette{{200, 10, 20}, {0, 128, 255}, {7, 8, 9}};
    // The indices 2, 0, 1 are out of order on purpose of the check: a decoder that copied the
    // palette in sequence would give other pixels.
    cases.push_back({"palette",
                     {3, 1, PNG_COLOR_TYPE_PALETTE, 8, false, palette, {}, {{2, 0, 1}}},
                     {{7, 8, 9, 255}, {200, 10, 20, 255}, {0, 128, 255, 255}}});
    // tRNS gives the first two entries their alpha; the third stays opaque.
    cases.push_back({"palette with tRNS",
                     {3, 1, PNG_COLOR_TYPE_PALETTE, 8, false, palette, {0, 77}, {{0, 1, 2}}},
                     {{200, 10, 20, 0}, {0, 128, 255, 77}, {7, 8, 9, 255}}});
    // Four 2-bit indices in one byte: 2, 1, 0, 2.
    cases.push_back({"palette of 2 bits",
                     {4, 1, PNG_COLOR_TYPE_PALETTE, 2, false, palette, {}, {{0x92}}},
                     {{7, 8, 9, 255}, {0, 128, 255, 255}, {200, 10, 20, 255}, {7, 8, 9, 255}}});
    // A grey level goes into red, green and blue alike, and a picture without transparency gets
    // alpha 255.
    cases.push_back({"gray",
                     {3, 1, PNG_COLOR_TYPE_GRAY, 8, false, {}, {}, {{0, 100, 255}}},
                     {{0, 0, 0, 255}, {100, 100, 100, 255}, {255, 255, 255, 255}}});
    // 2-bit grey levels 0..3 stretch to 0, 85, 170, 255.
    cases.push_back(
        {"gray of 2 bits",
         {4, 1, PNG_COLOR_TYPE_GRAY, 2, false, {}, {}, {{0x1B}}},
         {{0, 0, 0, 255}, {85, 85, 85, 255}, {170, 170, 170, 255}, {255, 255, 255, 255}}});
    // The bytes are pairs of level and alpha: 60 with 255, then 250 with 30.
    cases.push_back({"gray and alpha",
                     {2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, {}, {}, {{60, 255, 250, 30}}},
                     {{60, 60, 60, 255}, {250, 250, 250, 30}}});
    // The one plain case with two rows, so it also shows that the second row follows the first.
    cases.push_back(
        {"rgb",
         {2, 2, PNG_COLOR_TYPE_RGB, 8, false, {}, {}, {{1, 2, 3, 4, 5, 6}, {250, 0, 9, 0, 0, 0}}},
         {{1, 2, 3, 255}, {4, 5, 6, 255}, {250, 0, 9, 255}, {0, 0, 0, 255}}});
    cases.push_back(
        {"rgba",
         {2, 1, PNG_COLOR_TYPE_RGBA, 8, false, {}, {}, {{10, 20, 30, 0, 90, 80, 70, 128}}},
         {{10, 20, 30, 0}, {90, 80, 70, 128}}});
    // 16-bit samples, big endian, whose high and low bytes agree: they reduce exactly.
    cases.push_back({"rgba of 16 bits",
                     {1,
                      1,
                      PNG_COLOR_TYPE_RGBA,
                      16,
                      false,
                      {},
                      {},
                      {{0x12, 0x12, 0xAB, 0xAB, 0xFF, 0xFF, 0x80, 0x80}}},
                     {{0x12, 0xAB, 0xFF, 0x80}}});
    // 0x4040 becomes 0x40 and 0xFFFF becomes 255, whether the low byte is dropped or the value is
    // scaled and rounded.
    cases.push_back({"gray of 16 bits",
                     {2, 1, PNG_COLOR_TYPE_GRAY, 16, false, {}, {}, {{0x40, 0x40, 0xFF, 0xFF}}},
                     {{0x40, 0x40, 0x40, 255}, {255, 255, 255, 255}}});
    // Interlaced: a 9x9 picture spans all seven passes; every pixel is told apart.
    Fixture interlaced{9, 9, PNG_COLOR_TYPE_RGBA, 8, true, {}, {}, {}};
    std::vector<Rgba> want;
    for (int y = 0; y < 9; ++y) {
        std::vector<png_byte> row;
        for (int x = 0; x < 9; ++x) {
            // The blue value x * 9 + y runs from 0 to 80 and differs for each pixel, so one that
            // lands in the wrong place is noticed. The largest values are 200 for red and green,
            // so nothing wraps in a byte.
            const Rgba p{static_cast<std::uint8_t>(x * 25), static_cast<std::uint8_t>(y * 25),
                         static_cast<std::uint8_t>(x * 9 + y), static_cast<std::uint8_t>(255 - x)};
            row.insert(row.end(), p.begin(), p.end());
            want.push_back(p);
        }
        interlaced.rows.push_back(row);
    }
    cases.push_back({"interlaced rgba", interlaced, want});
    return cases;
}

TEST(PngCodec, EveryShapeOfPngDecodesToItsPixels) {
    for (const ShapeCase& c : shape_cases()) {
        const std::string bytes = c.fixture.write();
        // An empty string means that the fixture could not be written, which would otherwise look
        // like a fault of the decoder.
        ASSERT_FALSE(bytes.empty()) << c.name;
        SurfacePtr s;
        const Status status = decode_png(bytes, s);
        ASSERT_TRUE(status.ok()) << c.name << ": " << status.message();
        ASSERT_NE(s, nullptr) << c.name;
        // Checked before the pixels, because pixels_of reads the bytes as RGBA without looking at
        // the format.
        EXPECT_EQ(s->format->format, SDL_PIXELFORMAT_RGBA32) << c.name;
        EXPECT_EQ(s->w, c.fixture.width) << c.name;
        EXPECT_EQ(s->h, c.fixture.height) << c.name;
        EXPECT_EQ(pixels_of(*s), c.want) << c.name;
    }
}

// What libpng's own expansion to RGBA makes of `bytes`: the reference the decoder's faster
// palette path must match.
std::vector<std::uint8_t> libpng_rgba(const std::string& bytes) {
    // libpng's simplified interface wants the struct zeroed and its version set before the first
    // call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) return {};
    // The output format is chosen between the two calls: the first fills in the picture's own
    // format, and PNG_IMAGE_SIZE below depends on the one set here.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> out(PNG_IMAGE_SIZE(image));
    // A stride of 0 asks for rows without padding, w * 4 bytes each. On failure the result is
    // empty, which the size check in the test then catches.
    if (png_image_finish_read(&image, nullptr, out.data(), 0, nullptr) == 0) return {};
    return out;
}

TEST(PngCodec, EveryShippedPictureDecodesAsLibpngExpandsIt) {
    // The pictures the game shows are palette PNGs mostly, decoded through a table of their
    // palette; every one must come out byte for byte as libpng's own expansion gives it.
    int palettes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(LUMENTA_RESOURCE_DIR) / "images")) {
        if (entry.path().extension() != ".png") continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        // The probe reads just the header, to learn whether the file is a palette PNG.
        png_image probe{};
        probe.version = PNG_IMAGE_VERSION;
        ASSERT_NE(png_image_begin_read_from_memory(&probe, bytes.data(), bytes.size()), 0);
        palettes += (probe.format & PNG_FORMAT_FLAG_COLORMAP) != 0 ? 1 : 0;
        // Needed because this read is never finished; png_image_finish_read would have released
        // the memory itself.
        png_image_free(&probe);
        SurfacePtr s;
        ASSERT_TRUE(decode_png(bytes, s).ok());
        const std::vector<std::uint8_t> want = libpng_rgba(bytes);
        ASSERT_EQ(want.size(), static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h) * 4);
        bool same = true;
        // The surface may pad its rows while the reference has none, so the rows are compared one
        // at a time. The loop stops at the first difference, and the file is reported once instead
        // of per pixel.
        for (int y = 0; y < s->h && same; ++y) {
            const auto* row = static_cast<const std::uint8_t*>(s->pixels) +
                              static_cast<std::size_t>(y) * static_cast<std::size_t>(s->pitch);
            same = std::equal(row, row + static_cast<std::size_t>(s->w) * 4,
                              want.begin() + static_cast<std::ptrdiff_t>(y) * s->w * 4);
        }
        EXPECT_TRUE(same);
    }
    EXPECT_GT(palettes, 0) << "the palette path was not exercised";
}

// PNG stores its integers with the highest byte first, whatever the machine does: 64 becomes 00 00
// 00 40. Each cast keeps the low 8 bits of the shifted value.
std::string be32(std::uint32_t v) {
    return {static_cast<char>(v >> 24U), static_cast<char>(v >> 16U), static_cast<char>(v >> 8U),
            static_cast<char>(v)};
}

// The CRC that PNG puts after each chunk, worked out bit by bit so that hand-made chunks need no
// library. 0U - (c & 1U) is all ones when the low bit is set and zero otherwise, so the constant
// is mixed in without a branch.
std::uint32_t crc32(std::string_view data) {
    std::uint32_t c = 0xFFFFFFFFU;
    for (const char ch : data) {
        c ^= static_cast<unsigned char>(ch);
        for (int k = 0; k < 8; ++k) c = (c >> 1U) ^ (0xEDB88320U & (0U - (c & 1U)));
    }
    return c ^ 0xFFFFFFFFU;
}

// A chunk is the length, the type, the data and the CRC. The length counts the data alone, while
// the CRC covers type and data. An empty IEND thus has length 0 and takes 12 bytes.
std::string chunk(std::string_view type, std::string_view data) {
    std::string body = std::string(type) + std::string(data);
    return be32(static_cast<std::uint32_t>(data.size())) + body + be32(crc32(body));
}

// The eight bytes that open a PNG file. None of them is zero, so the plain literal keeps them all.
const std::string kSignature = "\x89PNG\r\n\x1a\n";

// The last five bytes are given with their length, because a plain literal would end at its first
// zero byte. With the two sizes they make the 13 bytes that an IHDR holds.
std::string ihdr(std::uint32_t w, std::uint32_t h) {
    // 8-bit RGBA, no interlacing.
    return chunk("IHDR", be32(w) + be32(h) + std::string("\x08\x06\x00\x00\x00", 5));
}

// A valid 64x64 RGBA picture of some texture, for cutting and breaking.
std::string good_png(int height = 64) {
    Fixture f{64, height, PNG_COLOR_TYPE_RGBA, 8, false, {}, {}, {}};
    for (int y = 0; y < height; ++y) {
        std::vector<png_byte> row;
        // The sum is cut to a byte. As 7 is odd, the 256 bytes of a row take each value once, so
        // the rows do not shrink to almost nothing when compressed.
        for (int x = 0; x < 64 * 4; ++x) row.push_back(static_cast<png_byte>(x * 7 + y * 13));
        f.rows.push_back(row);
    }
    return f.write();
}

// The IHDR's height of `png` changed to `h`, its CRC made right again.
std::string with_height(std::string png, std::uint32_t h) {
    // The signature takes 8 bytes, the chunk's length and type 8 more, so the width is at 16, the
    // height at 20, five further bytes at 24, the CRC at 29 and the next chunk at 33. The width is
    // written as 64, so this suits pictures from good_png.
    const std::string head = be32(64) + be32(h) + png.substr(24, 5);
    return png.substr(0, 12) + head + be32(crc32("IHDR" + head)) + png.substr(33);
}

TEST(PngCodec, BadFilesAreRefusedWithAStatus) {
    const std::string good = good_png();
    std::string bad_crc = good;
    bad_crc[29] = static_cast<char>(bad_crc[29] ^ 0x55);  // inside the IHDR's CRC
    std::string flipped = good;
    // The middle of the file lies in the compressed pixels, and XOR with 0xFF is sure to change
    // the byte.
    flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0xFF);
    // Where a case is about sizes, its IHDR has a correct CRC, so the refusal must come from the
    // sizes and not from the checksum. "more rows claimed than held" has data for 8 rows under a
    // header that says 64, so it shows itself only while the pixels are read.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"not a PNG", "GIF89a this is not a picture at all"},
        {"the signature alone", kSignature},
        {"cut in the header", good.substr(0, 20)},
        {"cut in the pixels", good.substr(0, good.size() / 2)},
        {"a wrong CRC", bad_crc},
        {"a flipped byte in the pixels", flipped},
        {"pixels that are not zlib", kSignature + ihdr(4, 4) +
                                         chunk("IDAT", "\x78\x9c\xff\xff\xff\xff garbage") +
                                         chunk("IEND", "")},
        {"100000 x 100000", kSignature + ihdr(100000, 100000) + chunk("IEND", "")},
        {"zero wide", kSignature + ihdr(0, 16) + chunk("IEND", "")},
        {"zero high", kSignature + ihdr(16, 0) + chunk("IEND", "")},
        {"more rows claimed than held", with_height(good_png(8), 64)},
    };
    for (const auto& c : cases) {
        SurfacePtr s;
        const Status status = decode_png(c.bytes, s);
        // A refusal has three signs that callers can rely on: a status that is not ok, a message,
        // and no surface.
        EXPECT_FALSE(status.ok()) << c.name;
        EXPECT_FALSE(status.message().empty()) << c.name;
        EXPECT_EQ(s, nullptr) << c.name;
    }
    // Cut after its last row of pixels, only the end marker is missing: the picture is whole.
    SurfacePtr s;
    // The 12 bytes taken off are the IEND chunk: 4 of length, 4 of type, no data and 4 of CRC.
    EXPECT_TRUE(decode_png(good.substr(0, good.size() - 12), s).ok());
}

TEST(PngCodec, LimitsRefuseAPictureBeforeItIsDecoded) {
    const std::string bytes = good_png();
    SurfacePtr s;
    EXPECT_TRUE(decode_png(bytes, s).ok());
    // The first limit bounds the sides and the second the decoded bytes. The picture needs 64 * 64
    // * 4 = 16384 bytes, far below the 1048576 allowed here, so it is the side of 64 against 63
    // that refuses it.
    const Status narrow = decode_png(bytes, s, PngLimits{63, std::size_t{1} << 20U});
    EXPECT_EQ(narrow.code(), Status::Code::kInvalidArgument);
    EXPECT_NE(narrow.message().find("64x64"), std::string::npos) << narrow.message();
    // s still held the picture from the decode above, so null here shows that a refused decode
    // also clears its output.
    EXPECT_EQ(s, nullptr);
    // The byte limit is inclusive: 16383 refuses the picture and 16384 lets it through, with the
    // side limit met exactly in both calls.
    EXPECT_FALSE(decode_png(bytes, s, PngLimits{64, 64 * 64 * 4 - 1}).ok()) << "one byte short";
    EXPECT_TRUE(decode_png(bytes, s, PngLimits{64, 64 * 64 * 4}).ok()) << "exactly enough";
}

TEST(PngCodec, WhatIsEncodedDecodesToTheSamePixels) {
    // The backends' screens are ARGB8888; other formats are converted on the way.
    for (const Uint32 format :
         {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_RGB888}) {
        SurfacePtr src(SDL_CreateRGBSurfaceWithFormat(0, 5, 3, 32, format));
        ASSERT_NE(src, nullptr);
        std::vector<Rgba> want;
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 5; ++x) {
                // RGB888 has no alpha channel, so whatever is drawn there must come back opaque;
                // the other two carry alphas from 100 to 220, which a lost channel would turn into
                // something else.
                const bool alpha = SDL_ISPIXELFORMAT_ALPHA(format);
                const Rgba p{static_cast<std::uint8_t>(x * 50), static_cast<std::uint8_t>(y * 99),
                             static_cast<std::uint8_t>(x + y),
                             static_cast<std::uint8_t>(alpha ? 100 + x * 30 : 255)};
                // The pitch counts bytes, so the row is found on a byte pointer first and cast to
                // 32-bit pixels afterwards. All three formats use 32 bits per pixel, which makes
                // that cast fit.
                auto* row = static_cast<std::uint8_t*>(src->pixels) + y * src->pitch;
                // SDL_MapRGBA packs the channels in the order of the surface's own format, so the
                // same colours lie differently in memory for each format while want stays in RGBA
                // order.
                reinterpret_cast<Uint32*>(row)[x] =
                    SDL_MapRGBA(src->format, p[0], p[1], p[2], p[3]);
                want.push_back(p);
            }
        }
        std::string bytes;
        const Status written = encode_png(*src, bytes);
        ASSERT_TRUE(written.ok()) << SDL_GetPixelFormatName(format) << ": " << written.message();
        SurfacePtr back;
        ASSERT_TRUE(decode_png(bytes, back).ok()) << SDL_GetPixelFormatName(format);
        // decode_png gives RGBA32 whatever the source format was, so the pixels can be compared
        // with want directly; swapped channels in the encoder would show here.
        EXPECT_EQ(pixels_of(*back), want) << SDL_GetPixelFormatName(format);
    }
}

}  // namespace
}  // namespace lumenta
