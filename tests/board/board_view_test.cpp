// The board on screen, driven through the headless app with real drags: selecting words, what
// a drag that selects nothing leaves behind, the events, reveals, the no-list mode, the colour
// cycles across boards and what the board puts on screen.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "board/board_harness.h"
#include "engine/display/text.h"

namespace lumenta {
namespace {

using testing::BoardHarness;
using testing::fixturePuzzle;

nlohmann::json line(Cell from, Cell to, const std::string& color, double alpha) {
    return {{"from", {{"row", from.row}, {"col", from.col}}},
            {"to", {{"row", to.row}, {"col", to.col}}},
            {"color", color},
            {"alpha", alpha}};
}

std::vector<std::string> words(const nlohmann::json& state) {
    return state["wordsToFind"].get<std::vector<std::string>>();
}

BoardEvent found(const std::string& word) {
    return {BoardEventPhase::kFoundWord, word};
}
const BoardEvent kComplete{BoardEventPhase::kPuzzleComplete, {}};

TEST(BoardView, FindsAWordDraggedEitherWayAndMarksItInTheDragColor) {
    BoardHarness h;
    h.board().setColors(std::vector<std::string>{"#1AFDCC", "#15E5FF", "#FF24CD"});
    h.show(fixturePuzzle());
    h.drag({1, 1}, {1, 4});    // "gato" forwards
    h.drag({8, 7}, {8, 5});    // "mar", which the grid holds backwards, from its first letter
    h.drag({5, 10}, {1, 10});  // "perro" from its last letter to its first
    EXPECT_EQ(h.events, (std::vector<BoardEvent>{found("gato"), found("mar"), found("perro")}));
    const auto state = h.state();
    EXPECT_EQ(words(state), (std::vector<std::string>{"luna", "sol", "sol"}));
    EXPECT_EQ(state["lines"], nlohmann::json::array({line({1, 1}, {1, 4}, "#1afdcc", 0.5),
                                                     line({8, 7}, {8, 5}, "#15e5ff", 0.5),
                                                     line({5, 10}, {1, 10}, "#ff24cd", 0.5)}));
    EXPECT_EQ(state["drags"], 0);
}

// Every drag here selects nothing: its line goes, and nothing else changes.
TEST(BoardView, ADragThatSelectsNoWordLeavesTheBoardAsItWas) {
    struct Case {
        const char* name;
        Cell from;
        Point to;
    };
    BoardHarness h;
    h.show(fixturePuzzle());
    const Point origin{BoardHarness::kLeft, BoardHarness::kTop};
    const Case cases[] = {
        {"released on the start tile", {1, 1}, h.centre({1, 1})},
        {"released on the start tile's far edge", {1, 1}, {origin.x, origin.y + 15}},
        {"released outside the grid", {1, 1}, {origin.x - 5, origin.y + 15}},
        {"released past the grid's right edge", {1, 10}, {origin.x + 300.5F, origin.y + 15}},
        {"two rows down and one column across", {3, 2}, h.centre({5, 3})},
        {"a listed word plus one letter", {1, 1}, h.centre({1, 5})},
        {"a word not listed", {1, 2}, h.centre({1, 4})},
    };
    // A release on the start tile is a tap, which marks the tile for a selection by two taps
    // (the game's tap tests cover that); nothing else of the board may change.
    const auto without_mark = [](nlohmann::json state) {
        state.erase("markedTile");
        return state;
    };
    const auto before = without_mark(h.state());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.dragTo(c.from, c.to);
        EXPECT_TRUE(h.events.empty());
        EXPECT_EQ(without_mark(h.state()), before);
    }
}

TEST(BoardView, TheEndTileIncludesTheGridsOuterEdge) {
    BoardHarness h;
    h.show(fixturePuzzle());
    // "perro" ends in (5, 10); the finger leaves on the grid's right edge.
    h.dragTo({1, 10}, Point{BoardHarness::kLeft + 300, h.centre({5, 10}).y});
    EXPECT_EQ(h.events, std::vector<BoardEvent>{found("perro")});
}

TEST(BoardView, AWordListedTwiceIsFoundTwiceOnTheSameCells) {
    BoardHarness h;
    h.show(fixturePuzzle());
    h.drag({10, 1}, {10, 3});
    h.drag({10, 3}, {10, 1});
    h.drag({10, 1}, {10, 3});
    EXPECT_EQ(h.events, (std::vector<BoardEvent>{found("sol"), found("sol")}));
    EXPECT_EQ(h.board().wordsLeft(), 4);
    EXPECT_EQ(h.state()["lines"].size(), 2U);
}

TEST(BoardView, AListedWordIsFoundWhereItOccursByChance) {
    BoardHarness h;
    h.show(fixturePuzzle());
    h.drag({5, 1}, {8, 1});  // "gato" down column 1, not where it was placed
    EXPECT_EQ(h.events, std::vector<BoardEvent>{found("gato")});
    h.drag({1, 1}, {1, 4});  // listed once, so the placed copy no longer counts
    EXPECT_EQ(h.events.size(), 1U);
}

TEST(BoardView, TheLastWordSendsFoundWordThenPuzzleCompleteAndStopsTheBoard) {
    BoardHarness h;
    h.show(fixturePuzzle());
    for (const auto& [from, to] : std::vector<std::pair<Cell, Cell>>{{{1, 1}, {1, 4}},
                                                                     {{1, 10}, {5, 10}},
                                                                     {{3, 2}, {6, 5}},
                                                                     {{10, 1}, {10, 3}},
                                                                     {{8, 5}, {8, 7}}}) {
        h.drag(from, to);
    }
    EXPECT_EQ(h.board().wordsLeftPercentage(), "83 %");
    h.drag({10, 3}, {10, 1});
    EXPECT_EQ(h.events,
              (std::vector<BoardEvent>{found("gato"), found("perro"), found("luna"), found("sol"),
                                       found("mar"), found("sol"), kComplete}));
    EXPECT_EQ(h.board().wordsLeftPercentage(), "100 %");

    // A stopped board neither draws drag lines nor takes touches: they pass on to what lies
    // below.
    bool reachedBelow = false;
    auto below = std::make_unique<Rectangle>(400, 400);
    below->x = 160;
    below->y = 200;
    below->on_touch = [&](Node&, const TouchEvent&) { return reachedBelow = true; };
    h.view().add(std::move(below))->to_back();
    const auto state = h.state();
    h.drag({1, 1}, {1, 4});
    EXPECT_TRUE(reachedBelow);
    EXPECT_EQ(h.events.size(), 7U);
    EXPECT_EQ(h.state(), state);
    EXPECT_FALSE(state["running"]);
}

const Group& groupAt(const Group& parent, std::size_t i) {
    return static_cast<const Group&>(*parent.children().at(i));
}

// The game may start the next puzzle straight from the listener, replacing the board whose tile
// is still handling the touch.
TEST(BoardView, TheListenerMayReplaceTheBoard) {
    BoardHarness h;
    PuzzleRecord record = fixturePuzzle();
    record.rawList = "gato";
    int boards = 1;
    BoardParams params;
    params.listener = [&](const BoardEvent& e) {
        h.events.push_back(e);
        if (e.phase != BoardEventPhase::kFoundWord || boards == 2) return;
        ++boards;
        BoardParams next;
        next.listener = [&](const BoardEvent& later) { h.events.push_back(later); };
        h.board().createPuzzleViewer(&h.view(), BoardHarness::kLeft, BoardHarness::kTop,
                                     fixturePuzzle(), next);
    };
    h.show(record, params);
    h.drag({1, 1}, {1, 4});
    EXPECT_EQ(h.events, (std::vector<BoardEvent>{found("gato"), kComplete}));
    EXPECT_EQ(h.board().wordsLeft(), 6);
    h.drag({1, 10}, {5, 10});
    EXPECT_EQ(h.events.back(), found("perro"));
}

TEST(BoardView, ADragLineFollowsTheFingerBetweenTheTilesAndTheLetters) {
    BoardHarness h;
    h.board().setColors(std::vector<std::string>{"#FF24CD"});
    h.show(fixturePuzzle());
    Engine& engine = h.app().engine();
    const Point start = h.centre({2, 2});
    const Color color = Color::hex("#FF24CD", 0.5F);
    engine.touch({42, TouchPhase::kBegan, start.x, start.y, start.x, start.y});

    const Group& board = *h.board().board_group();
    ASSERT_EQ(board.children().size(), 4U);  // tiles, lines, letters, the keyboard cursor
    EXPECT_EQ(groupAt(board, 2).children().front()->kind(), NodeKind::kText);
    const Group& lines = groupAt(board, 1);
    ASSERT_EQ(lines.children().size(), 1U);
    const Group& drag = groupAt(lines, 0);
    // Before the finger moves: a disc of the line's width on the start tile.
    ASSERT_EQ(drag.children().size(), 1U);
    const auto& cap = static_cast<const Image&>(*drag.children()[0]);
    EXPECT_EQ(cap.path, "images/circle.png");
    EXPECT_EQ(cap.content_bounds(), (Rect{start.x - 10, start.y - 10, 20, 20}));
    EXPECT_EQ(cap.fill, color);

    engine.touch({42, TouchPhase::kMoved, 200, 250, start.x, start.y});
    ASSERT_EQ(drag.children().size(), 1U);
    ASSERT_EQ(drag.children()[0]->kind(), NodeKind::kLine);
    const auto& stroke = static_cast<const Line&>(*drag.children()[0]);
    EXPECT_EQ(stroke.points, (std::vector<Point>{{45, 45}, {190, 190}}));
    EXPECT_TRUE(stroke.round_caps);
    EXPECT_EQ(stroke.stroke_width, 20);
    EXPECT_EQ(stroke.stroke, color);
    engine.touch({42, TouchPhase::kMoved, 210, 260, start.x, start.y});
    EXPECT_EQ(stroke.points.back(), (Point{200, 200}));

    engine.touch({42, TouchPhase::kCancelled, 210, 260, start.x, start.y});
    EXPECT_TRUE(lines.children().empty());
    EXPECT_EQ(h.state()["drags"], 0);
}

TEST(BoardView, ARevealedWordIsMarkedGreyAndStaysAvailable) {
    BoardHarness h;
    h.show(fixturePuzzle());
    h.board().solveWord("perro");
    h.board().solveWord("mar");   // lies backwards: found by the reversed row search
    h.board().solveWord("nube");  // not in the grid
    EXPECT_TRUE(h.events.empty());
    EXPECT_TRUE(h.board().wordAvailable("perro"));
    EXPECT_EQ(h.board().wordsLeft(), 6);
    EXPECT_EQ(h.board().model().counters(), (SearchCounters{1, 1, 0}));
    auto state = h.state();
    EXPECT_EQ(state["lines"], nlohmann::json::array({line({1, 10}, {5, 10}, "#999999", 1),
                                                     line({8, 5}, {8, 7}, "#999999", 1)}));
    h.drag({5, 10}, {1, 10});
    EXPECT_EQ(h.events, std::vector<BoardEvent>{found("perro")});
    EXPECT_FALSE(h.board().wordAvailable("perro"));
    EXPECT_EQ(h.state()["lines"].size(), 3U);
}

TEST(BoardView, TheNoListModeAcceptsEachPoolWordOnce) {
    BoardHarness h;
    PuzzleRecord record = fixturePuzzle();
    record.rawList = "gato";
    BoardParams params;
    params.gameType = "noList";
    params.allWords = {"amor", "luna", "ram", "perro"};
    h.show(record, params);
    h.drag({3, 2}, {6, 5});  // "luna"
    h.drag({6, 5}, {3, 2});  // "luna" backwards: found already, ignored like a wrong drag
    h.drag({8, 5}, {8, 7});  // "ram" reads forwards here and comes first in the pool
    h.drag({1, 10}, {5, 10});
    EXPECT_EQ(h.events, (std::vector<BoardEvent>{found("luna"), found("ram"), found("perro")}));
    auto state = h.state();
    EXPECT_TRUE(state["running"]);
    EXPECT_TRUE(state["noList"]);
    EXPECT_EQ(h.board().wordsLeftPercentage(), "0 %");
    h.drag({1, 1}, {1, 4});
    EXPECT_EQ(h.events.back(), kComplete);
    EXPECT_EQ(h.events[h.events.size() - 2], found("gato"));
}

TEST(BoardView, ColorCyclesCarryOverToTheNextBoard) {
    BoardHarness h;
    const std::vector<std::string> theme{"#D46C42", "#FF824F", "#DEA087", "#FFB89C", "#806065"};
    h.board().setColors(theme);
    h.show(fixturePuzzle());
    h.drag({1, 1}, {1, 4});  // drag 1 finds a word
    h.drag({2, 2}, {2, 3});  // drags 2 and 3 find nothing
    h.drag({2, 2}, {2, 3});
    h.show(fixturePuzzle());
    EXPECT_TRUE(h.state()["lines"].empty());
    h.drag({1, 1}, {1, 4});    // drag 4
    h.drag({2, 2}, {2, 3});    // drag 5
    h.drag({1, 10}, {5, 10});  // drag 6: the first colour again
    EXPECT_EQ(h.state()["lines"], nlohmann::json::array({line({1, 1}, {1, 4}, "#ffb89c", 0.5),
                                                         line({1, 10}, {5, 10}, "#d46c42", 0.5)}));
    EXPECT_EQ(h.board().model().palette().position(BoardPalette::Cycle::kMarking), 3U);
}

TEST(BoardView, ShowsTilesAndLettersAtTheGivenPlaceSizeAndColor) {
    BoardHarness h;
    BoardParams params;
    params.letterFont = "fonts/board.ttf";
    params.letterSize = 25;
    params.letterColor = Color{1, 1, 1, 1};
    h.board().setTileSize(31.2);  // tiles of 32, rounded up
    h.board().createPuzzleViewer(&h.view(), 10, 60, fixturePuzzle(), params);
    auto state = h.state();
    EXPECT_EQ(state["rows"], 10);
    EXPECT_EQ(state["cols"], 10);
    EXPECT_EQ(state["tileWidth"], 32);
    EXPECT_EQ(state["tileHeight"], 32);
    EXPECT_EQ(state["left"], 10);
    EXPECT_EQ(state["top"], 60);

    const auto* e = h.app().engine().find_by_text("e");  // (2, 10), the only "e"
    ASSERT_NE(e, nullptr);
    const auto& text = static_cast<const Text&>(*e);
    EXPECT_EQ(text.style().font, "fonts/board.ttf");
    EXPECT_EQ(text.style().size, 25);
    EXPECT_EQ(text.fill, (Color{1, 1, 1, 1}));
    EXPECT_EQ(text.x, 16 + 9 * 32);
    EXPECT_EQ(text.y, 16 + 32);
    h.board().changeColor(false);
    EXPECT_EQ(text.fill, (Color{0, 0, 0, 1}));

    const Group& tiles = static_cast<const Group&>(*h.board().board_group()->children()[0]);
    ASSERT_EQ(tiles.children().size(), 100U);
    const auto& tile = static_cast<const Image&>(*tiles.children()[0]);
    EXPECT_EQ(tile.path, "images/fillW.png");
    EXPECT_EQ(tile.content_bounds(), (Rect{10, 60, 32, 32}));

    h.board().destroyPuzzleViewer();
    EXPECT_EQ(h.board().board_group(), nullptr);
    EXPECT_EQ(h.app().engine().find_by_text("e"), nullptr);
    state = h.state();
    EXPECT_EQ(state["rows"], 0);
    EXPECT_FALSE(state["running"]);
}

TEST(BoardView, SurvivesItsGroupBeingRemovedFirst) {
    BoardHarness h;
    h.show(fixturePuzzle());
    auto group = std::make_unique<Group>();
    Group* host = h.view().add(std::move(group));
    h.board().createPuzzleViewer(host, 0, 0, fixturePuzzle(), {});
    host->remove_self();
    EXPECT_EQ(h.board().board_group(), nullptr);
    h.board().solveWord("gato");
    h.board().changeColor(true);
    EXPECT_EQ(h.state()["lines"].size(), 1U);
    h.board().destroyPuzzleViewer();
}

}  // namespace
}  // namespace lumenta
