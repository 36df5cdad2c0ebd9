/*
 * Drives the engine without a window and serves as the script runner's host. advance steps the
 * engine to the scheduler's present time plus the given milliseconds; start and resize pass 0 to
 * run what is due without moving the clock. shot goes through render, which builds its surface,
 * renderer and painter on first use and again when the pixel size changes.
 */
#include "engine/sdl/headless_backend.h"

#include "engine/sdl/png_codec.h"

namespace lumenta {

HeadlessBackend::HeadlessBackend(Engine& engine, SdlTextEngine& text, FileSystem& files)
    : engine_(&engine), text_(&text), files_(&files) {}

HeadlessBackend::~HeadlessBackend() {
    // The painter uses the renderer and the renderer draws into the surface, so they go in that
    // order; render does the same before replacing the surface.
    painter_.reset();
    sdl_renderer_.reset();
}

void HeadlessBackend::start() {
    engine_->system_event({SystemEventType::kApplicationStart});
    advance(0);
}

void HeadlessBackend::advance(double ms) {
    engine_->step(engine_->scheduler().now() + ms);
}

SDL_Surface* HeadlessBackend::render() {
    const int w = engine_->config().pixel_width;
    const int h = engine_->config().pixel_height;
    if (!surface_ || surface_->w != w || surface_->h != h) {
        painter_.reset();
        sdl_renderer_.reset();
        surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!surface_) return nullptr;
        sdl_renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
        if (!sdl_renderer_) return nullptr;
        painter_ = std::make_unique<SdlPainter>(sdl_renderer_.get(), *text_, *files_,
                                                engine_->config().resources, engine_->log());
        painter_->set_keep_frames(kKeepFrames);
    }
    engine_->draw_if_changed(*painter_, true);
    // SDL may queue drawing commands; presenting carries them out before the surface's pixels are
    // read.
    SDL_RenderPresent(sdl_renderer_.get());
    return surface_.get();
}

bool HeadlessBackend::shot(const std::string& path) {
    SDL_Surface* s = render();
    return s != nullptr && save_png(*s, path).ok();
}

bool HeadlessBackend::resize(int pixel_width, int pixel_height) {
    engine_->resize(pixel_width, pixel_height);
    advance(0);
    // Success is judged by the size the engine ended up with.
    return engine_->config().pixel_width == pixel_width &&
           engine_->config().pixel_height == pixel_height;
}

bool HeadlessBackend::run_script(std::istream& script, std::ostream& out, std::ostream& err) {
    if (engine_->exit_requested()) return true;
    ScriptRunner runner(*engine_, *this, out, err);
    return runner.run(script);
}

}  // namespace lumenta
