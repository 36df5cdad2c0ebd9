#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>
#include <string>

#include "base/file_system.h"
#include "engine/app/engine.h"
#include "engine/script/script_runner.h"
#include "engine/sdl/sdl_handles.h"
#include "engine/sdl/sdl_painter.h"
#include "engine/sdl/sdl_text_engine.h"

namespace lumenta {

// Runs the engine without a window on a virtual clock: time moves only when a script waits, so
// a run with the same seed and inputs is the same every time. Paints with SDL's software
// renderer into a surface, only when a screenshot is asked for.
class HeadlessBackend final : public ScriptHost {
  public:
    // REQUIRES: all given outlive the backend; `text` is the engine's text engine.
    HeadlessBackend(Engine& engine, SdlTextEngine& text, FileSystem& files);
    ~HeadlessBackend() override;
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    // Sends the start event and lets the handlers run.
    void start();
    // Plays a script read line by line as it comes; ends at its end, at "quit" or when the
    // game asks to exit. False when it stopped at a line over the length bound.
    bool run_script(std::istream& script, std::ostream& out, std::ostream& err);

    void advance(double ms) override;
    bool shot(const std::string& path) override;
    // The surface takes the new size at the next render.
    bool resize(int pixel_width, int pixel_height) override;

    // Paints the current screen into the surface and returns it (owned by the backend).
    SDL_Surface* render();

    // What the backend paints with, for painters of other surfaces (the frame benchmark).
    SdlTextEngine& text_engine() { return *text_; }
    FileSystem& files() { return *files_; }
    // The painter of the last render (null before the first).
    const SdlPainter* painter() const { return painter_.get(); }

  private:
    // Renders come with screenshots, minutes apart in a long run: the painter keeps what the
    // last few drew rather than what 120 renders drew.
    static constexpr std::uint64_t kKeepFrames = 8;

    Engine* engine_;
    SdlTextEngine* text_;
    FileSystem* files_;
    SurfacePtr surface_;
    RendererPtr sdl_renderer_;
    std::unique_ptr<SdlPainter> painter_;
};

}  // namespace lumenta
