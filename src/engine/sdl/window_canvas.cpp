#include "engine/sdl/window_canvas.h"

#include <cstring>
#include <initializer_list>
#include <utility>

namespace lumenta {
namespace {

// Whether `renderer` draws through OpenGL rasterised on the CPU (as with no GPU, or a virtual
// display): its presents copy the whole frame, which costs far more than what changed.
bool rasterised_on_cpu(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    if ((info.flags & SDL_RENDERER_SOFTWARE) != 0) return true;
    if (info.name == nullptr || std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    const auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (get == nullptr) return false;
    const auto* name = reinterpret_cast<const char*>(get(kGlRenderer));
    if (name == nullptr) return false;
    for (const char* cpu : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"}) {
        if (std::strstr(name, cpu) != nullptr) return true;
    }
    return false;
}

}  // namespace

WindowCanvas::WindowCanvas(SDL_Window* window, bool software, SdlTextEngine& text,
                           FileSystem& files, std::filesystem::path resources, std::ostream& log)
    : window_(window),
      software_(software),
      text_(&text),
      files_(&files),
      resources_(std::move(resources)),
      log_(&log) {
    if (!software_) {
        renderer_.reset(
            SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
        if (renderer_ && !rasterised_on_cpu(renderer_.get())) {
            painter_ =
                std::make_unique<SdlPainter>(renderer_.get(), *text_, *files_, resources_, *log_);
            return;
        }
        renderer_.reset();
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
    painter_ = std::make_unique<SdlPainter>(renderer_.get(), *text_, *files_, resources_, *log_);
    painter_->set_retained_output(true);
    return true;
}

bool WindowCanvas::follow_window() {
    if (!software_) return false;
    // The window hands out a new surface after a resize; the old one goes with that call, so
    // nothing may be painted into it any more.
    SDL_Surface* now = surface_lost_ ? nullptr : SDL_GetWindowSurface(window_);
    if (now != nullptr && now == surface_ && now->w == surface_width_ && now->h == surface_height_)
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
        failed =
            SDL_UpdateWindowSurfaceRects(window_, changed.data(), static_cast<int>(changed.size()));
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
