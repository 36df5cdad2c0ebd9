// The board's rules without a screen: colour codes and cycles, where tiles lie and which one a
// finger ends on, matching selections, the share found, and the model's own state.
#include "puzzle/board_model.h"

#include <gtest/gtest.h>

namespace lumenta {
namespace {

// Colours are compared exactly, so each channel is divided by 255 as a float. The alpha of 0.5 is
// part of the expected value, whatever alpha a code carries.
LineColor rgb(int r, int g, int b) {
    return {static_cast<float>(r) / 255.0F, static_cast<float>(g) / 255.0F,
            static_cast<float>(b) / 255.0F, 0.5F};
}

TEST(BoardPalette, ParsesColorCodes) {
    struct Case {
        const char* code;
        LineColor expected;
    };
    // A code is stripped of its prefix and spaces, filled up with F to 8 digits and read in pairs.
    // "#ABC" becomes ABCFFFFF, so its groups are AB, CF and FF, not the doubled AA, BB and CC of
    // CSS. The empty code is all padding and so gives white.
    const Case cases[] = {
        {"#7ec696", rgb(0x7e, 0xc6, 0x96)},
        {"0xFF8000", rgb(255, 128, 0)},
        {" # 12 34 56 ", rgb(0x12, 0x34, 0x56)},
        {"#ABC", rgb(0xab, 0xcf, 0xff)},       // padded with F to 8 digits
        {"#11223300", rgb(0x11, 0x22, 0x33)},  // the alpha group is ignored: always 0.5
        {"", rgb(255, 255, 255)},
        {"#zz4000", rgb(255, 0x40, 0)},  // a group that is not hex reads as FF
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(hexcolor(c.code), c.expected);
    }
}

TEST(BoardPalette, CyclesWrapAndCarryOnAcrossNewColorLists) {
    BoardPalette palette;
    ASSERT_EQ(palette.size(), 18U);
    EXPECT_EQ(palette.lc()[10], palette.lc()[11]);  // the list holds one colour twice
    // advance() returns the new position, counted from 1, and a cycle that has not moved stands at
    // 0. Eighteen calls give 1 to 18 and the next one wraps to 1. Positions are compared because
    // two equal colours could not be told apart.
    for (std::size_t i = 1; i <= 18; ++i) EXPECT_EQ(palette.advance(BoardPalette::Cycle::kDrag), i);
    EXPECT_EQ(palette.advance(BoardPalette::Cycle::kDrag), 1U) << "the 19th drag";
    EXPECT_EQ(palette.position(BoardPalette::Cycle::kMarking), 0U) << "a separate cycle";

    // This leaves the marking cycle at 10 and the drag cycle at 1 before the list shrinks to five
    // colours. Positions are kept across setColors(), so drag goes on to 2, while 10 lies beyond
    // the new end and wraps to 1.
    for (int i = 0; i < 10; ++i) palette.advance(BoardPalette::Cycle::kMarking);
    const std::vector<std::string> theme{"#1AFDCC", "#15E5FF", "#FF24CD", "#C822FF", "#0DFE41"};
    palette.setColors(theme);
    EXPECT_EQ(palette.lchex(), theme);
    EXPECT_EQ(palette.advance(BoardPalette::Cycle::kDrag), 2U);
    EXPECT_EQ(palette.advance(BoardPalette::Cycle::kMarking), 1U) << "from 10, past the end";

    // An empty list is ignored and the previous colours stay, so there is something to cycle
    // through.
    palette.setColors({});
    EXPECT_EQ(palette.lchex(), theme) << "a cycle needs a colour";
}

TEST(BoardLayout, CentresTilesOnWholeUnits) {
    // Cells are given as row then column, points as x then y. For {3, 10} with tiles of 30, x is
    // 15 + 9 * 30 = 285 and y is 15 + 2 * 30 = 75. With tiles of 31 the half, 15.5, becomes 16, so
    // row 2 is centred at 16 + 31 = 47.
    EXPECT_EQ(BoardLayout(10, 10, 30, 30).centre({1, 1}), (BoardPoint{15, 15}));
    EXPECT_EQ(BoardLayout(10, 10, 30, 30).centre({3, 10}), (BoardPoint{285, 75}));
    EXPECT_EQ(BoardLayout(10, 10, 31, 31).centre({2, 1}), (BoardPoint{16, 47}));
}

TEST(BoardLayout, FindsTheEndTileWithEdgesIncluded) {
    struct Case {
        const char* name;
        BoardLayout layout;
        BoardPoint point;
        Cell start;
        std::optional<Cell> expected;
    };
    const BoardLayout even(10, 10, 30, 30);
    // The rounded centre shifts the whole grid by half a unit: the first tile spans 15.5 to either
    // side of 16.
    const BoardLayout odd(10, 10, 31, 31);  // tiles cover [0.5, 31.5], [31.5, 62.5], ...
    // A point on a shared edge belongs to both tiles, and the start tile is passed over. At {30,
    // 30} four tiles meet; without (1, 1) the first in row order is (1, 2). An empty result
    // therefore means either outside the grid or on the start tile alone.
    const Case cases[] = {
        {"inside a tile", even, {100, 50}, {1, 1}, Cell{2, 4}},
        {"on the start tile", even, {20, 20}, {1, 1}, std::nullopt},
        {"on the edge shared with the start tile", even, {30, 10}, {1, 1}, Cell{1, 2}},
        {"on a corner shared with the start tile", even, {30, 30}, {1, 1}, Cell{1, 2}},
        {"on the grid's left edge", even, {0, 10}, {5, 5}, Cell{1, 1}},
        {"on the grid's bottom right corner", even, {300, 300}, {1, 1}, Cell{10, 10}},
        {"just past the right edge", even, {300.01F, 10}, {1, 1}, std::nullopt},
        {"above the grid", even, {10, -1}, {1, 1}, std::nullopt},
        {"odd tiles: before the first edge", odd, {0.25F, 10}, {5, 5}, std::nullopt},
        {"odd tiles: on the first edge", odd, {0.5F, 10}, {5, 5}, Cell{1, 1}},
        {"odd tiles: on the edge of tiles 1 and 2", odd, {31.5F, 10}, {1, 1}, Cell{1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.layout.end_tile(c.point, c.start), c.expected);
    }
}

TEST(BoardLayout, LinesUpAlongRowsColumnsAndBothDiagonals) {
    EXPECT_TRUE(BoardLayout::lines_up({3, 3}, {3, 9}));
    EXPECT_TRUE(BoardLayout::lines_up({3, 3}, {1, 3}));
    // A diagonal needs equal distances in rows and columns, whatever their signs: {1, 5} is 2 up
    // and 2 right. {5, 4} is 2 by 1 and {4, 6} is 1 by 3, so neither lines up.
    EXPECT_TRUE(BoardLayout::lines_up({3, 3}, {6, 6}));
    EXPECT_TRUE(BoardLayout::lines_up({3, 3}, {1, 5}));
    EXPECT_FALSE(BoardLayout::lines_up({3, 3}, {5, 4}));
    EXPECT_FALSE(BoardLayout::lines_up({3, 3}, {4, 6}));
}

TEST(BoardWordList, MatchesForwardsOrBackwardsInListOrder) {
    BoardWordList list;
    // Blank lines and lines of spaces give no entry, while a repeated word keeps one entry per
    // copy.
    list.load("roma\n\n  \namor\nsol\nsol\n");
    EXPECT_EQ(list.curList(), (std::vector<std::string>{"roma", "amor", "sol", "sol"}));
    // A match takes its entry off the list, which is why the same call gives a different word the
    // second time. The flag in the result says whether that was the last entry left.
    EXPECT_EQ(list.checkList("amor"), (ListMatch{"roma", false})) << "reversed, first listed";
    EXPECT_EQ(list.checkList("amor"), (ListMatch{"amor", false}));
    EXPECT_EQ(list.checkList("sole"), std::nullopt);
    EXPECT_EQ(list.checkList("SOL"), std::nullopt) << "case must agree";
    EXPECT_EQ(list.checkList("los"), (ListMatch{"sol", false}));
    EXPECT_TRUE(list.wordAvailable("sol"));
    EXPECT_EQ(list.checkList("sol"), (ListMatch{"sol", true}));
    EXPECT_FALSE(list.wordAvailable("sol"));
    // This counts the words loaded, not those remaining, so it is still 4 when the list is empty.
    EXPECT_EQ(list.numberOfWords(), 4);
}

TEST(BoardWordList, ReversesByCharactersNotBytes) {
    BoardWordList list;
    // The "í" takes two bytes in UTF-8. Reversing bytes would swap them and the selection would
    // never match.
    list.load("raíz");
    EXPECT_EQ(list.checkList("zíar"), (ListMatch{"raíz", true}));
}

TEST(BoardWordList, TheNoListModeAcceptsEachFullListWordOncePerPuzzle) {
    BoardWordList list;
    list.set_mode(WordListMode::kNoList, {"mesa", "luna", "anul", "gato"});
    list.load("gato\nsol");
    // "anul" is in the pool itself, but "luna" stands before it and matches when reversed. That
    // one find also uses up the mirrored entry, so neither reading scores again.
    EXPECT_EQ(list.checkList("anul"), (ListMatch{"luna", false})) << "the first entry wins";
    EXPECT_EQ(list.checkList("anul"), std::nullopt) << "a second drag scores nothing";
    EXPECT_EQ(list.checkList("luna"), std::nullopt) << "nor the other way round";
    EXPECT_EQ(list.checkList("mesa"), (ListMatch{"mesa", false}));
    EXPECT_EQ(list.checkList("gato"), (ListMatch{"gato", false}));
    EXPECT_EQ(list.checkList("gato"), std::nullopt)
        << "found from the list, not again from the pool";
    // Only "gato" came off the list. Words found from the pool do not lower the count, so "sol" is
    // what remains.
    EXPECT_EQ(list.wordsLeft(), 1);

    // Loading the same text again also forgets which pool words were found.
    list.load("gato\nsol");
    EXPECT_EQ(list.checkList("anul"), (ListMatch{"luna", false})) << "a new puzzle starts afresh";
}

TEST(BoardWordList, GivesTheShareFoundRoundedDown) {
    struct Case {
        int listed;
        int found;
        const char* expected;
    };
    // The result is the share found, despite the method's name. 5 of 17 is 29.4 and gives 29; 2 of
    // 3 is 66.7 and gives 66. An empty list counts as fully found, which avoids a division by
    // zero.
    const Case cases[] = {
        {17, 0, "0 %"},  {17, 5, "29 %"}, {17, 17, "100 %"}, {10, 3, "30 %"},
        {10, 7, "70 %"}, {3, 1, "33 %"},  {3, 2, "66 %"},    {0, 0, "100 %"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.listed) + " listed, " + std::to_string(c.found) + " found");
        std::string raw;
        // Each word starts with "w" and ends in a digit, so none is another's reverse and each
        // check below takes off exactly one.
        for (int i = 0; i < c.listed; ++i) raw += "w" + std::to_string(i) + "\n";
        BoardWordList list;
        list.load(raw);
        for (int i = 0; i < c.found; ++i) list.checkList("w" + std::to_string(i));
        EXPECT_EQ(list.wordsLeftPercentage(), c.expected);
    }
}

PuzzleRecord smallPuzzle() {
    PuzzleRecord record;
    // Row 3 is short, so (3, 3) and (3, 4) show "#". "aei" runs down column 1, "dgj" up the
    // rising diagonal from (3, 2).
    record.rawPuzzle = "abcd\r\nefgh\nij\nmnop\n";
    record.rawList = "aei\ndgj";
    // A counter that is not zero at the start, so that a test can see it being reset when the
    // board is drawn.
    record.inRows = 4;
    return record;
}

TEST(BoardModel, ReadsSelectionsStepByStepTowardsTheEndTile) {
    BoardModel model;
    model.start(smallPuzzle(), WordListMode::kList, {});
    // Four by four shows that the "\r" is not taken for a letter, that the closing newline adds no
    // row, and that the short row does not narrow the grid.
    EXPECT_EQ(model.rows(), 4);
    EXPECT_EQ(model.cols(), 4);
    EXPECT_EQ(model.getWord({1, 1}, {1, 4}), "abcd");
    // The step per axis is -1, 0 or 1 towards the end tile, and both ends are included. A cell
    // with no letter reads as "#" and keeps its place in the word.
    EXPECT_EQ(model.getWord({4, 1}, {1, 1}), "miea");
    EXPECT_EQ(model.getWord({1, 1}, {4, 4}), "af#p");
    EXPECT_EQ(model.getWord({4, 1}, {1, 4}), "mjgd");
    EXPECT_EQ(model.getWord({2, 4}, {3, 3}), "h#");
}

TEST(BoardModel, MarksSelectedWordsInTheDragColorAndStopsAfterTheLast) {
    BoardModel model;
    model.start(smallPuzzle(), WordListMode::kList, {});
    EXPECT_EQ(model.counters(), SearchCounters{}) << "drawing resets the record's counters";
    const LineColor color = model.next_drag_color();
    EXPECT_EQ(color, hexcolor("#7ec696"));
    EXPECT_EQ(model.select({1, 1}, {2, 3}, color), std::nullopt) << "not lined up";
    EXPECT_EQ(model.select({1, 1}, {1, 1}, color), std::nullopt) << "one tile";
    EXPECT_EQ(model.select({1, 1}, {1, 3}, color), std::nullopt) << "not listed";
    EXPECT_TRUE(model.lines().empty());

    // Read in the drag's direction this is "jgd". The event carries the listed spelling, "dgj",
    // while the line keeps the cells in the order they were dragged.
    auto found = model.select({3, 2}, {1, 4}, color);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->word, "dgj");
    EXPECT_FALSE(found->complete);
    EXPECT_EQ(found->line, (BoardLine{{3, 2}, {1, 4}, color}));
    EXPECT_TRUE(model.gameIsRunning());

    // "iea" is "aei" reversed and empties the list, which stops the game.
    found = model.select({3, 1}, {1, 1}, hexcolor("#000000"));
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->complete);
    EXPECT_FALSE(model.gameIsRunning());
    EXPECT_EQ(model.lines().size(), 2U);
    // Both finds moved the marking cycle although they brought their own colour; the three refused
    // selections did not.
    EXPECT_EQ(model.palette().position(BoardPalette::Cycle::kMarking), 2U);
    EXPECT_EQ(model.wordsLeftPercentage(), "100 %");
}

TEST(BoardModel, MarksInGreyInAGivenColorOrInTheNextMarkingColor) {
    BoardModel model;
    model.start(smallPuzzle(), WordListMode::kList, {});
    const LineColor given = hexcolor("#123456");
    // The order of these calls matters: each one moves the marking cycle, so the last gets the
    // fourth colour. A given colour takes precedence over kNext.
    EXPECT_EQ(model.markWord({1, 1}, {1, 2}, MarkColor::kNext).color, hexcolor("#7ec696"));
    EXPECT_EQ(model.markWord({1, 1}, {1, 2}, MarkColor::kGrey).color, BoardPalette::kRevealGrey);
    EXPECT_EQ(model.markWord({1, 1}, {1, 2}, MarkColor::kNext, given).color, given);
    // The marking colour moved on every time, whatever the option.
    EXPECT_EQ(model.markWord({1, 1}, {1, 2}, MarkColor::kNext).color, hexcolor("#df93ed"));
}

TEST(BoardModel, RevealsCountUntilTheBoardIsDrawnAgainOrDestroyed) {
    BoardModel model;
    model.start(smallPuzzle(), WordListMode::kList, {});
    const auto line = model.solveWord("aei");
    EXPECT_EQ(line, (BoardLine{{1, 1}, {3, 1}, BoardPalette::kRevealGrey}));
    EXPECT_EQ(model.solveWord("zzz"), std::nullopt);
    // The column find raises the second counter, and the word that is not in the grid raises none.
    // A reveal leaves the word on the list, still to be found.
    EXPECT_EQ(model.counters(), (SearchCounters{0, 1, 0}));
    EXPECT_TRUE(model.wordAvailable("aei"));
    EXPECT_EQ(model.wordsLeft(), 2);

    model.drawPuzzle();
    EXPECT_TRUE(model.lines().empty());
    EXPECT_EQ(model.counters(), SearchCounters{});
    EXPECT_EQ(model.wordsLeft(), 2);

    // Set to something other than zero so that the reset by destroy() can be seen.
    model.set_difficulty(2.5);
    model.destroy();
    EXPECT_FALSE(model.gameIsRunning());
    EXPECT_EQ(model.rows(), 0);
    EXPECT_EQ(model.wordsLeft(), 0);
    EXPECT_EQ(model.difficulty(), 0);
    EXPECT_TRUE(model.curRawPuzzle().empty());
    EXPECT_TRUE(model.curRawList().empty());
    EXPECT_EQ(model.solveWord("aei"), std::nullopt);
}

TEST(BoardModel, TileSizeRoundsUpAndTakesEffectOnTheNextBoard) {
    BoardModel model;
    model.start(smallPuzzle(), WordListMode::kList, {});
    // The new size, 31.2 rounded up to 32, is reported at once, but the layout in use was built by
    // start() and keeps its 60 until the next start().
    model.setTileSize(31.2);
    EXPECT_EQ(model.tileWidth(), 32);
    EXPECT_EQ(model.tileHeight(), 32);
    EXPECT_EQ(model.letterFontSize(), 11);
    EXPECT_EQ(model.layout().tileWidth(), 60) << "the board drawn keeps its tiles";
    model.start(smallPuzzle(), WordListMode::kList, {});
    EXPECT_EQ(model.layout().tileWidth(), 32);
}

}  // namespace
}  // namespace lumenta
