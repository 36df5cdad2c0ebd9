#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <ostream>

#include "base/file_system.h"
#include "engine/sdl/sdl_handles.h"
#include "engine/sdl/sdl_painter.h"
#include "engine/sdl/sdl_text_engine.h"

namespace lumenta {

// What a window is painted with and how a painted frame reaches the screen.
//
// With the accelerated renderer, the painter draws through the window's renderer and a
// present shows the whole back buffer. In software, the painter draws straight into the
// window's own surface, which keeps its pixels from frame to frame, and a present sends the
// display only the rectangles the frame changed: during a drag that is a few bands around the
// line instead of the whole screen, which at phone sizes is most of a software frame's cost.
// A window whose accelerated renderer cannot be made, or is OpenGL rasterised on the CPU, is
// painted in software: its own surface then costs a fraction of a full present.
class WindowCanvas final {
  public:
    // REQUIRES: `window` and everything given outlive the canvas.
    WindowCanvas(SDL_Window* window, bool software, SdlTextEngine& text, FileSystem& files,
                 std::filesystem::path resources, std::ostream& log);
    ~WindowCanvas();
    WindowCanvas(const WindowCanvas&) = delete;
    WindowCanvas& operator=(const WindowCanvas&) = delete;

    // False when nothing could be made to paint the window with (the reason went to the log).
    bool ok() const { return painter_ != nullptr; }
    // True when frames are painted into the window's surface rather than by a renderer.
    bool software() const { return software_; }
    // A window's surface is replaced when its size changes. Call before painting: true when
    // the canvas took a new surface, so its painter is new and its size may have changed.
    bool follow_window();
    // REQUIRES: ok().
    SdlPainter& painter() { return *painter_; }
    SDL_Renderer* renderer() const { return renderer_.get(); }
    // The size in pixels of what is painted.
    void output_size(int& width, int& height) const;
    // Shows the frame just painted: all of it when `whole` (the window was uncovered, or the
    // screen is new), otherwise what the painter changed.
    void present(bool whole);
    // The picture painted and not yet presented, into `out` (ARGB8888, the output's size).
    bool read(SDL_Surface* out) const;

  private:
    // Makes the software renderer and the painter over the window's current surface.
    bool make_surface_painter();

    SDL_Window* window_;
    bool software_;
    SdlTextEngine* text_;
    FileSystem* files_;
    std::filesystem::path resources_;
    std::ostream* log_;
    // In software: the window's surface the renderer paints into, and its size when taken.
    SDL_Surface* surface_ = nullptr;
    int surface_width_ = 0;
    int surface_height_ = 0;
    bool surface_lost_ = false;
    RendererPtr renderer_;
    std::unique_ptr<SdlPainter> painter_;
};

}  // namespace lumenta
