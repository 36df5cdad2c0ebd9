#pragma once

#include <istream>
#include <ostream>
#include <string>

#include "engine/app/engine.h"
#include "engine/render/renderer.h"
#include "engine/render/sdl_handles.h"
#include "engine/script/script_runner.h"

namespace lumenta {

// Runs the engine without a window on a virtual clock: time moves only when a script waits, so
// a run with the same seed and inputs is the same every time. Draws with SDL's software
// renderer into a surface, only when a screenshot is asked for.
class HeadlessBackend final : public ScriptHost {
  public:
    explicit HeadlessBackend(Engine& engine);
    ~HeadlessBackend() override;
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    // Sends the start event and lets the handlers run.
    void start();
    // Plays a script read line by line as it comes; ends at its end, at "quit" or when the
    // game asks to exit.
    void run_script(std::istream& script, std::ostream& out, std::ostream& err);

    void advance(double ms) override;
    bool shot(const std::string& path) override;

    // Draws the current screen into the surface and returns it (owned by the backend).
    SDL_Surface* render();

  private:
    Engine* engine_;
    SurfacePtr surface_;
    RendererPtr sdl_renderer_;
    std::unique_ptr<Renderer> renderer_;
};

}  // namespace lumenta
