// Entering the game scene (a new puzzle generated, the board and the word buttons built, the
// first frame drawn) and one frame of the per-frame score and progress update.
#include <benchmark/benchmark.h>

#include "engine/sdl/headless_backend.h"
#include "game/game_params.h"
#include "support/app_harness.h"

namespace lumenta {
namespace {

// The app headless on the menu, ready to enter the game.
struct MenuApp {
    testing::AppHarness h{720, 1280};
    MenuApp() {
        h.start();
        h.run("wait 2400");
    }
};

void BM_EnterGameAndDraw(benchmark::State& state) {
    MenuApp app;
    SceneManager& scenes = app.h.engine().scenes();
    for (auto _ : state) {
        scenes.goto_scene("game", SceneEffect::none(), GameParams{"es", GameType::kClassic, 0, {}});
        benchmark::DoNotOptimize(app.h.app().headless().render());
        state.PauseTiming();
        scenes.goto_scene("menu", SceneEffect::none());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EnterGameAndDraw)->Unit(benchmark::kMillisecond);

void BM_EnterGameWithoutDrawing(benchmark::State& state) {
    MenuApp app;
    SceneManager& scenes = app.h.engine().scenes();
    for (auto _ : state) {
        scenes.goto_scene("game", SceneEffect::none(), GameParams{"es", GameType::kClassic, 0, {}});
        state.PauseTiming();
        scenes.goto_scene("menu", SceneEffect::none());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EnterGameWithoutDrawing)->Unit(benchmark::kMicrosecond);

// One frame tick while the game stands: the texts are set and the loop checks for changes.
void BM_PerFrameUpdate(benchmark::State& state) {
    MenuApp app;
    app.h.engine().scenes().goto_scene("game", SceneEffect::none(),
                                       GameParams{"es", GameType::kClassic, 0, {}});
    Engine& engine = app.h.engine();
    for (auto _ : state) {
        engine.scheduler().advance_to(engine.scheduler().now() + Scheduler::kFrameMs);
        benchmark::DoNotOptimize(engine.fingerprint());
    }
}
BENCHMARK(BM_PerFrameUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lumenta

BENCHMARK_MAIN();
