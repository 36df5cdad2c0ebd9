#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/status.h"
#include "engine/sdl/sdl_handles.h"

namespace lumenta {

// What a PNG may decode to. A file is outside input: its header can claim any size, so a
// picture past these bounds is refused before anything is allocated for it.
struct PngLimits {
    // The longest side accepted, in pixels.
    std::uint32_t max_side = 16384;
    // The decoded bytes accepted (width x height x 4).
    std::size_t max_bytes = std::size_t{128} << 20U;
};

// Decodes the PNG held in `bytes` (any colour type, bit depth and interlacing) into a new
// 32-bit surface of format SDL_PIXELFORMAT_RGBA32, with straight (not premultiplied) alpha.
// (The byte order shows on screen: the software renderer blends tinted textures made from
// ARGB8888 surfaces along another path, whose pixels differ by up to 3 levels.)
// 16-bit samples are taken as sRGB and reduced to 8 bits. On failure (not a PNG, a size past
// `limits`, a truncated or damaged file) `out` is null and the status says why.
Status decode_png(std::string_view bytes, SurfacePtr& out, const PngLimits& limits = {});

// Encodes `surface` (any format SDL can convert from) as an 8-bit RGBA PNG into `out`.
Status encode_png(SDL_Surface& surface, std::string& out);

// Encodes `surface` as encode_png does and writes it to `path`, replacing what is there.
Status save_png(SDL_Surface& surface, const std::filesystem::path& path);

}  // namespace lumenta
