// Decoding the picture behind a themed screen: the default set's sheet (1920 x 1920, six
// frames) against one frame's own picture (640 x 960), alone and with the upload to a texture
// of a software renderer at phone size, as the headless game draws. The counters give the
// bytes read and decoded per picture. The resource folder is LUMENTA_RESOURCE_DIR, or the
// environment variable of that name when it is set.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/file_system.h"
#include "engine/sdl/png_codec.h"

namespace lumenta {
namespace {

const char* kFiles[] = {"images/wc_background.png", "images/wc_background1.png"};

std::string read_picture(benchmark::State& state) {
    const char* chosen = std::getenv("LUMENTA_RESOURCE_DIR");
    const std::filesystem::path dir =
        chosen != nullptr && *chosen != 0 ? chosen : LUMENTA_RESOURCE_DIR;
    DiskFileSystem files;
    std::string bytes;
    const auto file = kFiles[state.range(0)];
    if (!files.read(dir / file, bytes).ok()) state.SkipWithError(file);
    return bytes;
}

void set_counters(benchmark::State& state, const std::string& bytes, const SDL_Surface& s) {
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
    state.counters["decoded_bytes"] = static_cast<double>(s.w) * s.h * 4;
}

// Arg 0: the sheet; 1: the frame's own picture.
void BM_DecodeBackground(benchmark::State& state) {
    const std::string bytes = read_picture(state);
    SurfacePtr surface;
    for (auto _ : state) {
        if (!decode_png(bytes, surface).ok()) {
            state.SkipWithError("cannot decode");
            break;
        }
        benchmark::DoNotOptimize(surface->pixels);
    }
    if (surface) set_counters(state, bytes, *surface);
}
BENCHMARK(BM_DecodeBackground)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same, and the picture made a texture of a software renderer over a 720 x 1280 screen.
void BM_DecodeBackgroundToTexture(benchmark::State& state) {
    const std::string bytes = read_picture(state);
    SurfacePtr screen(SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888));
    RendererPtr renderer(screen ? SDL_CreateSoftwareRenderer(screen.get()) : nullptr);
    if (!renderer) state.SkipWithError("no software renderer");
    SurfacePtr surface;
    for (auto _ : state) {
        if (!renderer || !decode_png(bytes, surface).ok()) {
            state.SkipWithError("cannot decode");
            break;
        }
        TexturePtr texture(SDL_CreateTextureFromSurface(renderer.get(), surface.get()));
        benchmark::DoNotOptimize(texture.get());
    }
    if (surface) set_counters(state, bytes, *surface);
}
BENCHMARK(BM_DecodeBackgroundToTexture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumenta

BENCHMARK_MAIN();
