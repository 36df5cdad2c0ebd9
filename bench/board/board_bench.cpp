// The board's two costs that the player feels: a moved phase of a drag (the touch routed to the
// tile that holds its focus, the drag line's end moved), alone and with the frame drawn after
// it, and a full frame of a 10 x 10 board in the middle of a game drawn by the headless renderer,
// against the same frame without the board. The app runs headless at 720 x 1280 pixels.
#include <benchmark/benchmark.h>

#include "board/board_harness.h"
#include "engine/sdl/headless_backend.h"
#include "puzzle/word_search.h"

namespace lumenta {
namespace {

using testing::BoardHarness;

// A board with six words found, one revealed and a finger down on (1, 1).
struct MidGame {
    BoardHarness h;
    Point start;

    explicit MidGame(bool withBoard) {
        if (!withBoard) return;
        PuzzleRecord record = testing::fixturePuzzle();
        h.show(record);
        h.drag({1, 1}, {1, 4});
        h.drag({5, 10}, {1, 10});
        h.drag({3, 2}, {6, 5});
        h.drag({10, 1}, {10, 3});
        h.drag({8, 7}, {8, 5});
        h.drag({5, 1}, {8, 1});  // "gato" again, where it occurs by chance: no longer listed
        h.board().solveWord("sol");
        start = h.centre({1, 1});
        h.app().engine().touch({1, TouchPhase::kBegan, start.x, start.y, start.x, start.y});
    }

    // The finger's position for move i: round and round over the board.
    TouchEvent move(std::int64_t i) const {
        const auto k = static_cast<float>(i % 64);
        return {1, TouchPhase::kMoved, 20 + 4.5F * k, 70 + 4.5F * (63 - k), start.x, start.y};
    }
};

void BM_DragMove(benchmark::State& state) {
    MidGame game(true);
    Engine& engine = game.h.app().engine();
    std::int64_t i = 0;
    for (auto _ : state) engine.touch(game.move(i++));
    state.SetItemsProcessed(state.iterations());
    if (game.h.board().drags_in_progress() != 1) state.SkipWithError("the moves reached no drag");
}
BENCHMARK(BM_DragMove);

// What the loop does for a frame after a move: notice the change, then draw.
void BM_DragMoveAndFrame(benchmark::State& state) {
    MidGame game(true);
    Engine& engine = game.h.app().engine();
    HeadlessBackend& backend = game.h.app().app().headless();
    std::int64_t i = 0;
    for (auto _ : state) {
        engine.touch(game.move(i++));
        benchmark::DoNotOptimize(engine.fingerprint());
        benchmark::DoNotOptimize(backend.render());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DragMoveAndFrame)->Unit(benchmark::kMicrosecond);

void drawFrames(benchmark::State& state, bool withBoard) {
    MidGame game(withBoard);
    HeadlessBackend& backend = game.h.app().app().headless();
    backend.render();  // textures and text made once, as after the first frame
    for (auto _ : state) benchmark::DoNotOptimize(backend.render());
    state.SetItemsProcessed(state.iterations());
}

void BM_BoardFrame(benchmark::State& state) {
    drawFrames(state, true);
}
BENCHMARK(BM_BoardFrame)->Unit(benchmark::kMicrosecond);

void BM_EmptyFrame(benchmark::State& state) {
    drawFrames(state, false);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lumenta

BENCHMARK_MAIN();
