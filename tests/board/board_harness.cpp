/*
 * Runs a board inside the whole app, so that tests can drive it with real drags and read its state
 * from the app's dump. The constructor starts the app and moves to a scene that does nothing but
 * host the board; show then builds a puzzle in that scene's view, and the drag methods turn cells
 * into stage points. Since view and state go through the scene, they depend on the constructor
 * having entered it.
 */
#include "board/board_harness.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

namespace lumenta::testing {
namespace {

class BoardHostScene final : public Scene {
  public:
    // Keeps a pointer to a board it does not own; the harness holds that board and passes it in.
    explicit BoardHostScene(const BoardView& board) : board_(&board) {}
    void create(Group& /*view*/, const SceneParams& /*params*/) override {}
    nlohmann::json dump_state() const override { return {{"board", board_->dump_state()}}; }

  private:
    const BoardView* board_;
};

std::string number(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

}  // namespace

BoardHarness::BoardHarness() : board_(app_.engine().text(), app_.engine().stage().root()) {
    // Set before the start, so the app is offline from its first step.
    app_.device().reachable = false;
    app_.engine().scenes().register_scene(
        kSceneName, [this] { return std::make_unique<BoardHostScene>(board_); });
    app_.start();
    app_.run("wait 400");
    app_.engine().scenes().goto_scene(kSceneName, SceneEffect::none());
    app_.run("wait 0");
}

Group& BoardHarness::view() {
    return *app_.engine().scenes().scene(kSceneName)->view();
}

void BoardHarness::show(const PuzzleRecord& record, BoardParams params) {
    // Events are gathered in `events` unless the test brings a listener of its own, in which case
    // that list gets nothing.
    if (!params.listener) {
        params.listener = [this](const BoardEvent& e) { events.push_back(e); };
    }
    board_.setTileSize(kTileSize);
    board_.createPuzzleViewer(&view(), kLeft, kTop, record, std::move(params));
}

// The layout measures from the board's own corner. Adding kLeft and kTop, where show places the
// board, gives the point a drag needs.
Point BoardHarness::centre(Cell cell) const {
    const BoardPoint p = board_.model().layout().centre(cell);
    return {kLeft + p.x, kTop + p.y};
}

void BoardHarness::drag(Cell from, Cell to) {
    dragTo(from, centre(to));
}

void BoardHarness::dragTo(Cell from, Point to) {
    const Point a = centre(from);
    app_.run("drag " + number(a.x) + " " + number(a.y) + " " + number(to.x) + " " + number(to.y) +
             " 200");
}

nlohmann::json BoardHarness::state() {
    // "board" is the key that the host scene writes in its dump_state.
    return app_.dump()["state"]["board"];
}

PuzzleRecord fixturePuzzle() {
    PuzzleRecord record;
    // Rows and columns count from 0. "gato" is there twice, across row 0 and down column 0 from
    // row 4. "perro" runs down the last column, "luna" diagonally from row 2, column 1, "mar"
    // backwards in row 7, and "sol" across row 9.
    record.rawPuzzle =
        "gatosxzqwp\n"
        "xxxxxxxxxe\n"
        "xlxxxxxxxr\n"
        "xxuxxxxxxr\n"
        "gxxnxxxxxo\n"
        "axxxaxxxxx\n"
        "txxxxxxxxx\n"
        "oxxxramxxx\n"
        "xxxxxxxxxx\n"
        "solxxxxxxx\n";
    // "sol" is listed twice although the grid holds it once, so the list has six lines but five
    // different words.
    record.rawList = "gato\nperro\nluna\nsol\nmar\nsol";
    record.rows = 10;
    record.cols = 10;
    return record;
}

}  // namespace lumenta::testing
