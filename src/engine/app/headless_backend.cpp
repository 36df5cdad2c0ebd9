/*
 * Plays scripts against the engine on a clock that moves only through advance, and draws into a
 * memory surface on request. Script lines go to a ScriptRunner, which gets this backend as its
 * host for waiting and screenshots. The surface and both renderers are kept between shots and
 * rebuilt when the configured pixel size changes.
 */
#include "engine/app/headless_backend.h"

#include <SDL_image.h>

namespace lumenta {

HeadlessBackend::HeadlessBackend(Engine& engine) : engine_(&engine) {}

HeadlessBackend::~HeadlessBackend() {
    // Released from user to used: the Renderer draws through the SDL renderer, which draws into
    // the surface.
    renderer_.reset();
    sdl_renderer_.reset();
}

void HeadlessBackend::start() {
    engine_->system_event({SystemEventType::kApplicationStart});
    // Runs what is already due, without moving the time.
    advance(0);
}

void HeadlessBackend::advance(double ms) {
    Scheduler& clock = engine_->scheduler();
    const double end = clock.now() + ms;
    // Deliver finished work (network answers) between the steps of the clock.
    engine_->pump();
    while (!engine_->exit_requested()) {
        // From 100, advance(50) with timers at 120 and 160 stops at 120, pumps and ends at 150;
        // the timer at 160 stays pending.
        const auto due = clock.next_due();
        if (!due || *due > end) break;
        clock.advance_to(*due);
        engine_->pump();
    }
    clock.advance_to(end);
}

SDL_Surface* HeadlessBackend::render() {
    const int w = engine_->config().pixel_width;
    const int h = engine_->config().pixel_height;
    if (!surface_ || surface_->w != w || surface_->h != h) {
        renderer_.reset();
        sdl_renderer_.reset();
        surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!surface_) return nullptr;
        sdl_renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
        if (!sdl_renderer_) return nullptr;
        renderer_ =
            std::make_unique<Renderer>(sdl_renderer_.get(), engine_->text(), engine_->images());
    }
    renderer_->draw(engine_->stage(), engine_->content());
    // Flushes the drawing SDL has queued, so the surface holds the finished picture before it is
    // returned.
    SDL_RenderPresent(sdl_renderer_.get());
    return surface_.get();
}

bool HeadlessBackend::shot(const std::string& path) {
    SDL_Surface* s = render();
    // IMG_SavePNG returns 0 on success.
    return s != nullptr && IMG_SavePNG(s, path.c_str()) == 0;
}

void HeadlessBackend::run_script(std::istream& script, std::ostream& out, std::ostream& err) {
    ScriptRunner runner(*engine_, *this, out, err);
    std::string line;
    while (!engine_->exit_requested() && std::getline(script, line)) {
        if (!runner.run_line(line)) break;
    }
}

}  // namespace lumenta
