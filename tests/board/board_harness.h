#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "puzzle/board_view.h"
#include "support/app_harness.h"

namespace lumenta::testing {

// The whole app headless, showing a scene that hosts nothing but a board of the test's own, so
// that drags reach the board through the engine's real touch routing.
class BoardHarness final {
  public:
    static constexpr const char* kSceneName = "boardtest";
    static constexpr float kLeft = 10;
    static constexpr float kTop = 60;
    static constexpr double kTileSize = 30;

    // Starts the app offline (so the menu comes at once), then moves to the board scene.
    BoardHarness();

    AppHarness& app() { return app_; }
    BoardView& board() { return board_; }
    // The board scene's view group, where boards are put.
    Group& view();

    // A new board on `record`, its grid at (kLeft, kTop) with tiles of kTileSize. Without a
    // listener of their own, events are recorded in `events`.
    void show(const PuzzleRecord& record, BoardParams params = {});
    // The centre of a tile in content units.
    Point centre(Cell cell) const;
    // One drag with real touch phases, from a tile's centre to another's, or to a point.
    void drag(Cell from, Cell to);
    void dragTo(Cell from, Point to);
    // The board's part of the dump.
    nlohmann::json state();

    std::vector<BoardEvent> events;

  private:
    AppHarness app_;
    BoardView board_;
};

// A puzzle of 10 x 10 cells, mostly "x", holding: "gato" across row 1 and again down column 1
// (rows 5 to 8), "perro" down column 10, "luna" on the falling diagonal from (3, 2), "mar"
// backwards in row 8 and "sol" in row 10, listed twice. (1, 5) holds "s", so "gatos" lies across
// row 1.
PuzzleRecord fixturePuzzle();

}  // namespace lumenta::testing
