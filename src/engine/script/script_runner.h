#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/app/engine.h"
#include "engine/script/script_command.h"

namespace lumenta {

// What a script needs from the loop that runs the engine.
class ScriptHost {
  public:
    virtual ~ScriptHost() = default;
    // Lets `ms` of game time pass, doing the loop's work on the way.
    virtual void advance(double ms) = 0;
    // Draws the screen into a PNG file; false when it could not be written.
    virtual bool shot(const std::string& path) = 0;
    // Makes the screen `pixel_width` x `pixel_height` and lets the screens lay themselves out
    // anew; false when the size could not be had.
    virtual bool resize(int pixel_width, int pixel_height) = 0;
};

// Plays control-script lines against the engine: touches at content coordinates, keys, typed
// text, waits, screenshots, dumps (one JSON line each on `out`) and changes of the screen size.
class ScriptRunner final {
  public:
    ScriptRunner(Engine& engine, ScriptHost& host, std::ostream& out, std::ostream& err)
        : engine_(&engine), host_(&host), out_(&out), err_(&err) {}

    // Runs one line. Returns false once the script quit or the game asked to exit. Messages
    // about a line name its number, counted over every line this runner was given.
    bool run_line(std::string_view line);

    // Runs the lines of `script` until its end, a quit or the game's exit. False when it
    // stopped at a line longer than kMaxScriptLineBytes.
    bool run(std::istream& script);

  private:
    void tap(float x, float y);
    void drag(float x1, float y1, float x2, float y2, double ms);
    void send(TouchPhase phase, float x, float y, float x0, float y0);

    Engine* engine_;
    ScriptHost* host_;
    std::ostream* out_;
    std::ostream* err_;
    std::int64_t next_touch_ = 1;
    std::int64_t line_number_ = 0;
};

}  // namespace lumenta
