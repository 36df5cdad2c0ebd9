// A picture of a board in the middle of a game, laid out as the game screen lays it out, for
// people to look at: several words found, one revealed, and a finger dragging.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "board/board_harness.h"
#include "engine/display/text.h"
#include "puzzle/puzzle_text.h"
#include "puzzle/word_search.h"

namespace lumenta {
namespace {

using testing::BoardHarness;

// Sizes are in content units. Ten tiles of 30 make a board 300 wide, which leaves 10 on either
// side, and the board's top meets the lower edge of the 40-unit bar.
constexpr float kWidth = 320;
constexpr float kTile = 30;
constexpr float kBoardTop = 40;
const std::vector<std::string> kTheme{"#1AFDCC", "#15E5FF", "#FF24CD", "#C822FF", "#0DFE41"};

// Ten rows of ten letters, where an accented letter counts as one cell although it takes two
// bytes. "palabra", for example, lies in row 4 from column 4 to 10.
PuzzleRecord spanishPuzzle() {
    PuzzleRecord record;
    record.rawPuzzle =
        "apariencia\nacmestiloc\nyoajudíaie\nanrpalabra\nlttrirrdet\n"
        "paañqoarpn\nrbdamníami\nalenjdzgie\ndeescalónr\norenozpnót\n";
    record.rawList =
        "palabra\nmarta\nestilo\nplaya\ncontable\npaja\napariencia\nimperio\nescalón\nreno\n"
        "ronda\ntreinta\njudía\ndragón\nprado\nraíz";
    record.rows = 10;
    record.cols = 10;
    return record;
}

// Hands the node over to the group and returns a reference to it, so that callers can go on
// setting its properties. The reference is good only while the node exists.
template <typename T>
T& place(Group& into, std::unique_ptr<T> node, float x, float y) {
    T& n = *into.add(std::move(node));
    n.x = x;
    n.y = y;
    return n;
}

// What the game screen draws around its board: the background picture, the top bar and the
// board frame.
void drawScreenAround(Engine& engine, Group& view) {
    const float h = engine.content().visible_height;
    if (auto sheet = engine.assets().sheet("images/wc_background")) {
        // The picture is scaled by height alone, keeping its 640 by 960 shape. A visible height of
        // 480 gives 320 by 480; a taller screen makes it wider than the content, centred with both
        // sides hanging over.
        const float s = h / 960.0F;
        auto& bg = place(view, std::make_unique<Sprite>(sheet, 3), kWidth / 2, h / 2);
        bg.size_w = 640 * s;
        bg.size_h = 960 * s;
    }
    auto& bar = place(view, std::make_unique<Rectangle>(kWidth, 40), kWidth / 2, 20);
    bar.fill = Color::grey(0.12F);
    auto tiles = engine.assets().sheet("images/tileSheet");
    auto& back = place(view, std::make_unique<Rectangle>(30, 30, 6), 22, 20);
    back.fill = Color::hex(kTheme[1]);
    // Without the sheet only the icons are left out; the shapes behind them are still drawn.
    if (tiles) {
        auto& icon =
            place(view, std::make_unique<Sprite>(tiles, *tiles->getFrameIndex("back")), 22, 20);
        icon.size_w = icon.size_h = 22;
    }
    TextStyle bold;
    bold.size = 16;
    bold.bold = true;
    auto& score = place(view, std::make_unique<Text>(engine.text(), "Puntos 215", bold), 48, 20);
    // Anchored at its left edge, so the text starts at 48, clear of the button that ends at 37,
    // however long it is.
    score.anchor_x = 0;
    score.fill = Color{1, 1, 1, 1};
    auto& panel = place(view, std::make_unique<Rectangle>(130, 30, 15), kWidth - 70, 20);
    panel.fill = Color::grey(0.28F);
    // Both pills end at x = 315. The panel starts at 185 and this one at 253, and being added
    // later it covers the panel's right end. The progress text goes in the part left free.
    auto& reveal = place(view, std::make_unique<Rectangle>(62, 30, 15), kWidth - 36, 20);
    reveal.fill = Color::grey(0.42F);
    if (tiles) {
        auto& icon = place(view, std::make_unique<Sprite>(tiles, *tiles->getFrameIndex("zoom")),
                           kWidth - 52, 20);
        icon.size_w = icon.size_h = 20;
        icon.fill = Color::hex(kTheme[1]);
    }
    TextStyle small;
    small.size = 14;
    small.bold = true;
    place(view, std::make_unique<Text>(engine.text(), "x 1", small), kWidth - 26, 20).fill =
        Color{1, 1, 1, 1};
    auto& frame = place(view, std::make_unique<Rectangle>(10 * kTile + 10, 10 * kTile + 10),
                        kWidth / 2, kBoardTop);
    // The frame hangs from its top edge, level with the board's. Being 310 by 310 around a board
    // of 300, it shows 5 at each side and 10 below.
    frame.anchor_y = 0;
    frame.fill = Color::grey(0.9F);
    frame.alpha = 0.6F;
}

// The word buttons under the board: three columns, found ones filled.
void drawWordButtons(Engine& engine, Group& view, const std::vector<std::string>& words,
                     const std::vector<std::string>& left) {
    const float base = kTile * 10 + 45;
    for (std::size_t i = 0; i < words.size(); ++i) {
        // The column centres are at 1, 3 and 5 sixths of the width, about 53, 160 and 267. The
        // first row is centred at 345 + 25 = 370, so its buttons begin at 360, below the frame's
        // end at 350.
        const float x = kWidth / 6 * static_cast<float>(1 + 2 * (i % 3));
        const float y = base + 25 * static_cast<float>(1 + i / 3);
        auto& button = place(view, std::make_unique<Rectangle>(kWidth / 3 - 5, 20, 6), x, y);
        // Copies of a word are told apart by counting. With a word listed twice and one copy left,
        // the first button compares 1 < 1 and stays open, the second 1 < 2 and is filled.
        const bool found =
            std::count(left.begin(), left.end(), words[i]) <
            std::count(words.begin(), words.begin() + static_cast<long>(i) + 1, words[i]);
        button.fill = found ? Color::hex(kTheme[0]) : Color{1, 1, 1, 0.85F};
        button.stroke = Color::hex(kTheme[1]);
        button.stroke_width = 1;
        TextStyle style;
        style.size = 13;
        place(view, std::make_unique<Text>(engine.text(), words[i], style), x, y).fill =
            Color{0, 0, 0, 1};
    }
}

TEST(BoardScreens, MidGameBoard) {
    BoardHarness h;
    Engine& engine = h.app().engine();
    // Drawn before the board is created, so that the board is added on top of it.
    drawScreenAround(engine, h.view());

    const PuzzleRecord record = spanishPuzzle();
    h.board().setColors(kTheme);
    // The tile size must be set before the board is created, since a board already drawn keeps its
    // own.
    h.board().setTileSize(static_cast<double>(kTile));
    BoardParams params;
    params.letterFont = "fonts/board.ttf";
    params.letterSize = 25;
    // The board is created directly here and not through show(), so the events have to be recorded
    // by this listener.
    params.listener = [&](const BoardEvent& e) { h.events.push_back(e); };
    h.board().createPuzzleViewer(&h.view(), (kWidth - 10 * kTile) / 2, kBoardTop, record, params);

    // Find words where they lie, by the board's own searches, and drag over them.
    WordSearch search(record.rawPuzzle);
    const auto cellCentre = [&](Cell c) {
        // The layout's centres are relative to the grid, while touches are in content units, so
        // the board's left and top are added.
        const BoardPoint p = h.board().model().layout().centre(c);
        return Point{(kWidth - 10 * kTile) / 2 + p.x, kBoardTop + p.y};
    };
    const std::vector<std::string> toFind{"palabra", "estilo",  "apariencia", "escalón",
                                          "judía",   "treinta", "dragón"};
    for (std::size_t i = 0; i < toFind.size(); ++i) {
        const auto mark = search.solveWord(toFind[i]);
        ASSERT_TRUE(mark) << toFind[i];
        // Every other word is dragged from its last letter to its first.
        const Cell from = i % 2 == 0 ? mark->start : mark->end;
        const Cell to = i % 2 == 0 ? mark->end : mark->start;
        const Point a = cellCentre(from);
        const Point b = cellCentre(to);
        h.app().run("drag " + std::to_string(a.x) + " " + std::to_string(a.y) + " " +
                    std::to_string(b.x) + " " + std::to_string(b.y) + " 200");
    }
    // One event per drag: each found its word, and none completed the puzzle, as 7 of the 16 words
    // are found. The progress text below therefore reads 43 %.
    ASSERT_EQ(h.events.size(), toFind.size());
    // The reveal draws a grey line but leaves the word on the list, so its button stays open and
    // the share found does not change. It comes after the check above, which counts the drags'
    // events.
    h.board().solveWord("imperio");

    TextStyle progressStyle;
    progressStyle.size = 16;
    progressStyle.bold = true;
    place(h.view(),
          std::make_unique<Text>(engine.text(), h.board().wordsLeftPercentage(), progressStyle),
          kWidth - 103, 20)
        .fill = Color{1, 1, 1, 1};
    std::vector<std::string> listed;
    for (const auto piece : puzzle_text::split_lines(record.rawList)) listed.emplace_back(piece);
    // curList() holds the words still to be found, so this has to follow the drags for their
    // buttons to be filled.
    drawWordButtons(engine, h.view(), listed, h.board().model().curList());

    // A finger on its way along "contable".
    const auto contable = WordSearch(record.rawPuzzle).solveWord("contable");
    ASSERT_TRUE(contable);
    const Point a = cellCentre(contable->start);
    const Point b = cellCentre(contable->end);
    // The touch begins and moves but is never ended, which keeps the drag line on the board when
    // the picture is taken.
    engine.touch({900, TouchPhase::kBegan, a.x, a.y, a.x, a.y});
    // The finger is 62 % of the way along the word and 3 units lower, so the line ends at the
    // finger and not at a tile's centre.
    engine.touch({900, TouchPhase::kMoved, a.x + (b.x - a.x) * 0.62F, a.y + (b.y - a.y) * 0.62F + 3,
                  a.x, a.y});

    const std::filesystem::path dir = LUMENTA_BOARD_SCREENS_DIR;
    // The folder has to exist before the shot is written into it; creating one that is already
    // there does no harm.
    std::filesystem::create_directories(dir);
    h.app().run("shot " + (dir / "board_midgame.png").string());
    EXPECT_TRUE(std::filesystem::exists(dir / "board_midgame.png"));
}

}  // namespace
}  // namespace lumenta
