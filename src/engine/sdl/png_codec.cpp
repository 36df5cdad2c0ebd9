/*
 * Converts between PNG bytes and SDL surfaces through libpng's simplified API. Decoding checks the
 * signature, reads the header and applies the size limits before it allocates pixels; palette
 * pictures are then expanded here through a table, others by libpng straight into the surface.
 * Encoding hands RGBA32 and BGRA32 pixels to libpng as they are and converts other formats to
 * RGBA32 first. Saving encodes in memory before the file is opened, so a failed encoding leaves an
 * existing file untouched.
 */
#include "engine/sdl/png_codec.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace lumenta {
namespace {

// libpng's simplified API keeps its state in the image; this frees it on every way out.
// Freeing twice (finish_read already freed it) is harmless.
class ImageState final {
  public:
    // libpng refuses an image whose version field does not match. The other fields start at zero,
    // so freeing an image that was never read does nothing.
    ImageState() { image_.version = PNG_IMAGE_VERSION; }
    ~ImageState() { png_image_free(&image_); }
    ImageState(const ImageState&) = delete;
    ImageState& operator=(const ImageState&) = delete;
    png_image& get() { return image_; }

  private:
    png_image image_{};
};

Status failure(const png_image& image, const char* what) {
    const std::string why = image.message[0] != '\0' ? image.message : "unknown error";
    return Status::corruption(std::string(what) + ": " + why);
}

}  // namespace

Status decode_png(std::string_view bytes, SurfacePtr& out, const PngLimits& limits) {
    // Set again only after a full decode, so every early return leaves it null.
    out.reset();
    constexpr std::size_t kSignature = 8;
    // The length test must come first, since png_sig_cmp reads eight bytes.
    if (bytes.size() < kSignature ||
        png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, kSignature) != 0) {
        return Status::invalid_argument("not a PNG");
    }
    ImageState state;
    png_image& image = state.get();
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0)
        return failure(image, "cannot read the PNG header");
    const std::uint32_t w = image.width, h = image.height;
    // With the default limits the product may reach 33,554,432 pixels: 8192x4096 just passes,
    // while 16384x16384 fails although each side is allowed.
    if (w == 0 || h == 0 || w > limits.max_side || h > limits.max_side ||
        std::size_t{w} * std::size_t{h} > limits.max_bytes / 4) {
        return Status::invalid_argument("a PNG of " + std::to_string(w) + "x" + std::to_string(h) +
                                        " is past the size limits");
    }
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(w), static_cast<int>(h),
                                                      32, SDL_PIXELFORMAT_RGBA32));
    if (!surface) return Status::io_error(std::string("cannot make a surface: ") + SDL_GetError());
    if ((image.format & PNG_FORMAT_FLAG_COLORMAP) != 0) {
        // A palette picture (the logos, the backgrounds): libpng gives the indices and the
        // palette as RGBA, and one table look-up a pixel makes the picture. That is several
        // times faster than libpng's own expansion and gives the same pixels.
        image.format = PNG_FORMAT_RGBA_COLORMAP;
        // The size macro reads image.format, so the format must be set before this: four bytes for
        // each palette entry.
        std::vector<png_byte> colormap(PNG_IMAGE_COLORMAP_SIZE(image));
        std::vector<png_byte> indices(std::size_t{w} * std::size_t{h});
        if (png_image_finish_read(&image, nullptr, indices.data(), 0, colormap.data()) == 0)
            return failure(image, "cannot decode the PNG");
        // With 256 slots, any one-byte index stays in bounds; slots past the palette stay
        // transparent black.
        std::array<std::uint32_t, 256> table{};
        const std::size_t entries = std::min<std::size_t>(image.colormap_entries, table.size());
        for (std::size_t i = 0; i < entries; ++i) std::memcpy(&table[i], &colormap[i * 4], 4);
        auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
        for (std::uint32_t y = 0; y < h; ++y) {
            // Indices are packed at w bytes a row (stride 0 above), but surface rows may be
            // padded, so the output steps by pitch.
            const png_byte* in = indices.data() + std::size_t{y} * w;
            auto* row =
                pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(surface->pitch);
            for (std::uint32_t x = 0; x < w; ++x)
                std::memcpy(row + std::size_t{x} * 4, &table[in[x]], 4);
        }
        out = std::move(surface);
        return Status::success();
    }
    image.format = PNG_FORMAT_RGBA;
    // Without a gamma chunk, libpng would take 16-bit samples as linear light and darken
    // them on the way to 8 bits; pictures are made in sRGB at every depth.
    image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    // The stride counts components, which are single bytes in this format, so the pitch fits
    // unchanged.
    if (png_image_finish_read(&image, nullptr, surface->pixels, surface->pitch, nullptr) == 0)
        return failure(image, "cannot decode the PNG");
    out = std::move(surface);
    return Status::success();
}

Status encode_png(SDL_Surface& surface, std::string& out) {
    out.clear();
    SurfacePtr converted;
    SDL_Surface* s = &surface;
    png_uint_32 format = PNG_FORMAT_RGBA;
    if (surface.format->format == SDL_PIXELFORMAT_BGRA32) {
        format = PNG_FORMAT_BGRA;
    } else if (surface.format->format != SDL_PIXELFORMAT_RGBA32) {
        converted.reset(SDL_ConvertSurfaceFormat(&surface, SDL_PIXELFORMAT_RGBA32, 0));
        if (!converted)
            return Status::io_error(std::string("cannot convert a surface: ") + SDL_GetError());
        s = converted.get();
    }
    // Also guards the casts below, where a negative side would turn into a huge unsigned one.
    if (s->w <= 0 || s->h <= 0) return Status::invalid_argument("an empty surface");
    ImageState state;
    png_image& image = state.get();
    image.width = static_cast<png_uint_32>(s->w);
    image.height = static_cast<png_uint_32>(s->h);
    image.format = format;
    // A worst-case bound. The call takes `size` as the capacity and returns the bytes written in
    // it, hence the final resize.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    out.resize(size);
    if (SDL_LockSurface(s) != 0) {
        return Status::io_error(std::string("cannot lock a surface: ") + SDL_GetError());
    }
    const int written =
        png_image_write_to_memory(&image, out.data(), &size, 0, s->pixels, s->pitch, nullptr);
    // Unlocked before the result is tested, so both outcomes release the surface.
    SDL_UnlockSurface(s);
    if (written == 0) {
        out.clear();
        return failure(image, "cannot encode the PNG");
    }
    out.resize(size);
    return Status::success();
}

Status save_png(SDL_Surface& surface, const std::filesystem::path& path) {
    std::string bytes;
    if (Status s = encode_png(surface, bytes); !s.ok()) return s;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the one test below catches a failed open, write or flush.
    file.close();
    if (!file) return Status::io_error("cannot write " + path.string());
    return Status::success();
}

}  // namespace lumenta
