// PNG files from outside: any bytes must decode or be refused, never crash, leak or run past
// the limits, and a decoded picture must be as large as it says.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/sdl/png_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Small limits keep each run quick; the checks are the same at any size.
    const lumenta::PngLimits limits{4096, std::size_t{16} << 20U};
    lumenta::SurfacePtr surface;
    const lumenta::Status status = lumenta::decode_png(
        std::string_view(reinterpret_cast<const char*>(data), size), surface, limits);
    if (status.ok() != (surface != nullptr)) std::abort();
    if (!surface) return 0;
    if (surface->w <= 0 || surface->h <= 0 ||
        static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h) * 4 >
            limits.max_bytes ||
        surface->pitch < surface->w * 4) {
        std::abort();
    }
    return 0;
}
