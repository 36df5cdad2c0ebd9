#include "engine/sdl/window_canvas.h"

#include <utility>

namespace lumenta {

WindowCanvas::WindowCanvas(SDL_Window* window, bool software, SdlTextEngine& text,
                           FileSystem& files, std::filesystem::path resources, std::ostream& log)
    : window_(window),
      software_(software),
      text_(&text),
      files_(&files),
      resources_(std::move(resources)),
      log_(&log) {
    if (!software_) {
        renderer_.reset(SDL_CreateRenderer(window_, -1,
                                           SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
        if (renderer_) {
            painter_ = std::make_unique<SdlPainter>(renderer_.get(), *text_, *files_, resources_,
                                                    *log_);
            return;
        }
        software_ = true;
    }
    make_surface_painter();
}

WindowCanvas::~WindowCanvas() {
    painter_.reset();
    renderer_.reset();
}

bool WindowCanvas::make_surface_painter() {
    painter_.reset();
    renderer_.reset();
    // The system's own window buffer takes the changed rectangles as they are; SDL would
    // otherwise put the surface behind a GPU texture, which uploads and draws all of it on
    // every present (and, with no GPU, rasterises that in software as well). Set by the
    // environment, the hint wins.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    surface_ = SDL_GetWindowSurface(window_);
    surface_lost_ = false;
    if (surface_ == nullptr) {
        *log_ << "lumenta: cannot paint the window: " << SDL_GetError() << '\n';
        return false;
    }
    surface_width_ = surface_->w;
    surface_height_ = surface_->h;
    renderer_.reset(SDL_CreateSoftwareRenderer(surface_));
    if (!renderer_) {
        *log_ << "lumenta: cannot create a renderer: " << SDL_GetError() << '\n';
        return false;
    }
    painter_ =
        std::make_unique<SdlPainter>(renderer_.get(), *text_, *files_, resources_, *log_);
    painter_->set_retained_output(true);
    return true;
}

bool WindowCanvas::follow_window() {
    if (!software_) return false;
    // The window hands out a new surface after a resize; the old one goes with that call, so
    // nothing may be painted into it any more.
    SDL_Surface* now = surface_lost_ ? nullptr : SDL_GetWindowSurface(window_);
    if (now != nullptr && now == surface_ && now->w == surface_width_ &&
        now->h == surface_height_)
        return false;
    return make_surface_painter();
}

void WindowCanvas::output_size(int& width, int& height) const {
    width = height = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_.get(), &width, &height);
}

void WindowCanvas::present(bool whole) {
    if (!renderer_) return;
    // A surface's renderer has no window to show: its present only finishes the painting.
    SDL_RenderPresent(renderer_.get());
    if (!software_) return;
    const std::vector<SDL_Rect>& changed = painter_->changed();
    int failed = 0;
    if (whole) {
        failed = SDL_UpdateWindowSurface(window_);
    } else if (!changed.empty()) {
        failed = SDL_UpdateWindowSurfaceRects(window_, changed.data(),
                                              static_cast<int>(changed.size()));
    }
    // A surface the window no longer takes is replaced before the next frame.
    if (failed != 0) surface_lost_ = true;
}

bool WindowCanvas::read(SDL_Surface* out) const {
    if (!renderer_ || out == nullptr) return false;
    return SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, out->pixels,
                                out->pitch) == 0;
}

}  // namespace lumenta
