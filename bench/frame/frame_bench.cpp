// Frames of a game in the middle of a drag: the finger moves round and round over the board and
// every move is followed by the frame the loop would draw for it. Three phone sizes, each with
// the headless renderer and, where a display is open (run under xvfb-run), windows with the
// software and the default renderer. Besides the mean, each run reports the median and the
// slowest frame, and the process CPU a second of dragging costs at 30 frames a second.
//
//   xvfb-run -a -s "-screen 0 1600x2600x24" build/bench/frame/frame_bench
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <memory>
#include <variant>
#include <vector>

#include "engine/sdl/headless_backend.h"
#include "engine/sdl/sdl_painter.h"
#include "engine/sdl/window_canvas.h"
#include "game/game_params.h"
#include "support/app_harness.h"

namespace lumenta {
namespace {

constexpr int kSizes[][2] = {{720, 1280}, {1080, 1920}, {1440, 2560}};
enum Renderer { kHeadless = 0, kSoftwareWindow = 1, kDefaultWindow = 2 };

double cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A game of the menu's first kind on screen, a finger down on its first tile.
struct DraggingGame {
    testing::AppHarness h;
    float x0 = 0, y0 = 0, span = 0;

    DraggingGame(int w, int hgt) : h(w, hgt) {
        h.start();
        h.run("wait 2400");
        h.engine().scenes().goto_scene("game", SceneEffect::none(),
                                       GameParams{"es", GameType::kClassic, 0, {}});
        h.run("wait 1000");
        const nlohmann::json board = h.state()["board"];
        const float tw = board.value("tileWidth", 30.0F), th = board.value("tileHeight", 30.0F);
        x0 = board.value("left", 0.0F) + tw / 2;
        y0 = board.value("top", 0.0F) + th / 2;
        span = tw * static_cast<float>(board.value("cols", 10) - 1);
        h.engine().touch({1, TouchPhase::kBegan, x0, y0, x0, y0});
    }

    // Round and round over the board, a little further each move.
    void move(std::int64_t i) {
        const auto k = static_cast<float>(i % 64) / 63.0F;
        h.engine().touch({1, TouchPhase::kMoved, x0 + span * k, y0 + span * (1 - k), x0, y0});
    }
};

// A window of its own, painted and presented the way the game's window is, from the game's
// draw list.
struct Window {
    SDL_Window* window = nullptr;
    std::unique_ptr<WindowCanvas> canvas;
    SdlPainter* painter = nullptr;

    Window(DraggingGame& game, int w, int h, bool software) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        // No vsync: the benchmark measures what a frame costs, not the display's rate.
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
        window = SDL_CreateWindow("frame_bench", 0, 0, w, h, 0);
        if (window == nullptr) return;
        HeadlessBackend& b = game.h.app().headless();
        canvas = std::make_unique<WindowCanvas>(window, software, b.text_engine(), b.files(),
                                                game.h.engine().config().resources,
                                                game.h.engine().log());
        if (canvas->ok()) painter = &canvas->painter();
    }
    ~Window() {
        canvas.reset();
        if (window != nullptr) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
};

void BM_DragFrame(benchmark::State& state) {
    const int w = kSizes[state.range(0)][0], h = kSizes[state.range(0)][1];
    const auto renderer = static_cast<Renderer>(state.range(1));
    DraggingGame game(w, h);
    std::unique_ptr<Window> window;
    if (renderer != kHeadless) {
        window = std::make_unique<Window>(game, w, h, renderer == kSoftwareWindow);
        if (!window->painter) {
            state.SkipWithError("no window (run under xvfb-run)");
            return;
        }
    }
    Engine& engine = game.h.engine();
    std::int64_t i = 0;
    // Where a frame's time goes: the change noticed and the draw list built, the painting,
    // the present (for the headless renderer, the app's own render, which does all three).
    double list_ms = 0, paint_ms = 0, present_ms = 0;
    using Clock = std::chrono::steady_clock;
    const auto since = [](Clock::time_point t) {
        return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
    };
    const auto frame = [&] {
        game.move(i++);
        if (window) {
            auto t = Clock::now();
            benchmark::DoNotOptimize(engine.fingerprint());
            const DrawList& list = engine.draw_list();
            list_ms += since(t);
            t = Clock::now();
            window->painter->paint(list);
            paint_ms += since(t);
            t = Clock::now();
            window->canvas->present(false);
            present_ms += since(t);
        } else {
            const auto t = Clock::now();
            benchmark::DoNotOptimize(game.h.app().headless().render());
            paint_ms += since(t);
        }
    };
    for (int k = 0; k < 10; ++k) frame();  // textures and layers made, as after the first frames
    list_ms = paint_ms = present_ms = 0;
    std::vector<double> ms;
    const double cpu0 = cpu_seconds();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        frame();
        ms.push_back(since(t0));
    }
    const double cpu = cpu_seconds() - cpu0;
    std::sort(ms.begin(), ms.end());
    const SdlPainter* painter = window ? window->painter : game.h.app().headless().painter();
    if (painter != nullptr) {
        state.counters["cached_cmds"] = static_cast<double>(painter->cached_commands());
        const SDL_Rect dirty = painter->last_dirty();
        state.counters["dirty_kpx"] = dirty.w * dirty.h / 1000.0;
    }
    // FRAME_BENCH_DUMP=1 lists the frame's commands on stderr, to see what a frame paints.
    if (std::getenv("FRAME_BENCH_DUMP") != nullptr) {
        std::size_t idx = 0;
        for (const DrawCommand& c : engine.draw_list().commands) {
            std::cerr << idx++ << ' ';
            std::visit(
                [](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, DrawRect>) {
                        std::cerr << "rect " << v.box.width << 'x' << v.box.height << " r"
                                  << v.radius << " a" << v.fill.a << " s" << v.stroke_width;
                    } else if constexpr (std::is_same_v<T, DrawImage>) {
                        std::cerr << "image " << v.file << ' ' << v.target.width << 'x'
                                  << v.target.height << " tint " << v.tint.r << ',' << v.tint.g
                                  << ',' << v.tint.b << ',' << v.tint.a;
                    } else if constexpr (std::is_same_v<T, DrawText>) {
                        std::cerr << "text '" << v.text << "' sx " << v.scale_x;
                    } else if constexpr (std::is_same_v<T, DrawLine>) {
                        std::cerr << "line";
                    } else {
                        std::cerr << "clip";
                    }
                },
                c);
            std::cerr << '\n';
        }
    }
    state.counters["cmds"] = static_cast<double>(engine.draw_list().commands.size());
    // 1 when the window is painted through a GPU renderer, 0 in its own surface.
    if (window) state.counters["gpu"] = window->canvas->software() ? 0 : 1;
    state.counters["median_ms"] = ms[ms.size() / 2];
    const auto frames = static_cast<double>(ms.size());
    if (window) {
        state.counters["list_ms"] = list_ms / frames;
        state.counters["present_ms"] = present_ms / frames;
    }
    state.counters["paint_ms"] = paint_ms / frames;
    state.counters["max_ms"] = ms.back();
    // CPU share of one core for 30 frames a second, all threads (the GL ones too).
    state.counters["cpu_pct_30fps"] = 100.0 * cpu / static_cast<double>(ms.size()) * 30.0;
    state.SetLabel(std::to_string(w) + "x" + std::to_string(h) +
                   (renderer == kHeadless         ? " headless"
                    : renderer == kSoftwareWindow ? " software"
                                                  : " default"));
}
BENCHMARK(BM_DragFrame)
    ->ArgsProduct({{0, 1, 2}, {kHeadless, kSoftwareWindow, kDefaultWindow}})
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumenta

BENCHMARK_MAIN();
