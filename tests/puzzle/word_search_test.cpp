/*
 * Tests the search for words along rows, columns and both kinds of diagonal, first one kind at a
 * time and then through solveWord, which tries them in order. Marks are compared as 1-based row
 * and column pairs, and the counters are checked beside them, since a search that fails must not
 * count. Odd grids probe ragged, blank and invalid input. The final test compares LineIndex with a
 * plain walk over the same lines, using random grids.
 */
#include "puzzle/word_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>

#include "puzzle/line_index.h"

namespace lumenta {
namespace {

enum class Kind { kRows, kColumns, kRising, kFalling };

// Lets the table below name a search by kind. Rising diagonals go to searchDiagonalsRight and
// falling ones to searchDiagonalsLeft.
std::optional<WordMark> searchIn(WordSearch& search, Kind kind, std::string_view word,
                                 WordRecord& rec) {
    switch (kind) {
        case Kind::kRows:
            return search.searchRows(word, rec);
        case Kind::kColumns:
            return search.searchColumns(word, rec);
        case Kind::kRising:
            return search.searchDiagonalsRight(word, rec);
        case Kind::kFalling:
            return search.searchDiagonalsLeft(word, rec);
    }
    return std::nullopt;
}

TEST(WordSearch, FindsWordsAlongEachKindOfLineInItsOrder) {
    struct Case {
        const char* name;
        const char* grid;
        Kind kind;
        const char* word;
        // Runs from the word's first letter to its last; an empty value means that the search must
        // fail.
        std::optional<WordMark> mark;
    };
    // Where a word occurs several times, the expected mark pins the order of the walk. In "XAXA"
    // the first "A" is at row 1, column 2, ahead of every "A" in row 2.
    const Case cases[] = {
        {"row", "ABCD\nEFGH\nIJKL\nMNOP\n", Kind::kRows, "FG", WordMark{{2, 2}, {2, 3}}},
        {"rows read left to right only", "ABCD\nEFGH\n", Kind::kRows, "GF", std::nullopt},
        {"first row, leftmost place", "XAXA\nAAAA\n", Kind::kRows, "A", WordMark{{1, 2}, {1, 2}}},
        {"column", "ABCD\nEFGH\nIJKL\n", Kind::kColumns, "BFJ", WordMark{{1, 2}, {3, 2}}},
        {"leftmost column, topmost place", "XAA\nXAA\nAXA\n", Kind::kColumns, "AA",
         WordMark{{1, 2}, {2, 2}}},
        {"rising diagonal", "ABCD\nEFGH\nIJKL\nMNOP\n", Kind::kRising, "JG",
         WordMark{{3, 2}, {2, 3}}},
        {"rising read upwards only", "ABCD\nEFGH\nIJKL\nMNOP\n", Kind::kRising, "GJ", std::nullopt},
        // Rising diagonals start down the first column, then along the bottom row.
        {"first rising diagonal wins", "QZQ\nZQZ\nQZQ\n", Kind::kRising, "ZZ",
         WordMark{{2, 1}, {1, 2}}},
        {"falling diagonal", "ABCD\nEFGH\nIJKL\nMNOP\n", Kind::kFalling, "FKP",
         WordMark{{2, 2}, {4, 4}}},
        // Falling diagonals start up the first column from the bottom, then along the top row.
        {"first falling diagonal wins", "QZQ\nZQZ\nQZQ\n", Kind::kFalling, "ZZ",
         WordMark{{2, 1}, {3, 2}}},
        {"no match across two falling diagonals", "ABC\nDEF\nGHI\n", Kind::kFalling, "HA",
         std::nullopt},
        {"no match across two rising diagonals", "ABC\nDEF\nGHI\n", Kind::kRising, "BG",
         std::nullopt},
        {"positions count characters", "ÀÉÎ\nÕÜÇ\n", Kind::kRows, "ÜÇ", WordMark{{2, 2}, {2, 3}}},
        {"accents must match", "ÀÉÎ\nÕÜÇ\n", Kind::kRows, "UÇ", std::nullopt},
        {"case must match", "ABC\n", Kind::kRows, "abc", std::nullopt},
        {"grid read without spaces and blank lines", "A B C\r\n\n D E F\n", Kind::kColumns, "AD",
         WordMark{{1, 1}, {2, 1}}},
        {"empty word", "ABC\n", Kind::kRows, "", std::nullopt},
        {"a short line leaves a gap in its column", "ABCD\nEF\nGHIJ\n", Kind::kColumns, "CI",
         std::nullopt},
        {"columns of a ragged grid still read", "ABCD\nEF\nGHIJ\n", Kind::kColumns, "AEG",
         WordMark{{1, 1}, {3, 1}}},
    };
    for (const Case& c : cases) {
        // A new search for each case starts the counters at zero, so their sum below is 1 after a
        // hit and 0 after a miss.
        WordSearch search(c.grid);
        WordRecord rec{c.word};
        const auto mark = searchIn(search, c.kind, c.word, rec);
        EXPECT_EQ(mark, c.mark) << c.name;
        // The record passed in must agree with the returned mark, because the search reports its
        // result through both.
        EXPECT_EQ(rec.found, c.mark.has_value()) << c.name;
        const SearchCounters& n = search.counters();
        EXPECT_EQ(n.inRows + n.inCols + n.inDiagonals, c.mark ? 1 : 0) << c.name;
    }
}

TEST(WordSearch, EachSearchCountsItsOwnKind) {
    WordSearch search("ABC\nDEF\nGHI\n");
    // The record's own word differs from those searched for: the searches go by their first
    // argument.
    WordRecord rec{"any"};
    search.searchRows("DE", rec);
    search.searchColumns("BEH", rec);
    search.searchColumns("XYZ", rec);
    search.searchDiagonalsRight("GE", rec);
    search.searchDiagonalsLeft("AEI", rec);
    // "XYZ" adds nothing to the columns, while the rising "GE" and the falling "AEI" share the
    // diagonal counter.
    EXPECT_EQ(search.counters(), (SearchCounters{1, 1, 2}));
    EXPECT_EQ(search.rows(), 3);
    EXPECT_EQ(search.cols(), 3);
}

TEST(WordSearch, RevealTriesTheSearchesInOrderAndMarksGrey) {
    struct Case {
        const char* grid;
        const char* word;
        std::optional<WordMark> mark;
        SearchCounters counters;
    };
    const Case cases[] = {
        // Down in column 1 and backwards in row 3: the reversed row comes first. A word found
        // reversed is marked from its last letter to its first.
        {"C..\nA..\nTAC\n", "CAT", WordMark{{3, 1}, {3, 3}, MarkColor::kGrey}, {1, 0, 0}},
        {"C..\nA..\nT..\n", "CAT", WordMark{{1, 1}, {3, 1}, MarkColor::kGrey}, {0, 1, 0}},
        {"..T\n.A.\nC..\n", "CAT", WordMark{{3, 1}, {1, 3}, MarkColor::kGrey}, {0, 0, 1}},
        {"T..\n.A.\n..C\n", "CAT", WordMark{{1, 1}, {3, 3}, MarkColor::kGrey}, {0, 0, 1}},
        {"ABC\n", "CAT", std::nullopt, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        WordSearch search(c.grid);
        // solveWord has to try the reversed word itself. In the falling case the grid reads "TAC"
        // from the top, so "CAT" is marked from (1,1), where its last letter stands.
        EXPECT_EQ(search.solveWord(c.word), c.mark) << c.grid;
        EXPECT_EQ(search.counters(), c.counters) << c.grid;
    }
}

TEST(WordSearch, OddlyShapedGridsAreSearchedSafely) {
    // Lines of very different lengths, blank lines, invalid bytes: nothing must break, and a
    // text of many short lines and one long one must not blow up into a huge grid.
    const std::string longLine(20000, 'Q');
    const std::string manyLines(20000, '\n');
    // The last two grids pair a single letter with a line of 20,000, in both orders. Padding every
    // line to the longest one would take some 400 million cells.
    const std::string grids[] = {"",
                                 "\n\n\n",
                                 "A\n\nBC\n\n\nDEF",
                                 "\xff\xfe\x80\n\xc3",
                                 "A" + manyLines + longLine,
                                 longLine + manyLines + "A"};
    // Results are not compared here; the loop passes if every search returns, also for words that
    // are incomplete UTF-8.
    for (const std::string& grid : grids) {
        WordSearch search(grid);
        WordRecord rec{"x"};
        for (const char* word : {"A", "QQ", "\xc3", "AB", "\xff"}) {
            search.searchRows(word, rec);
            search.searchColumns(word, rec);
            search.searchDiagonalsRight(word, rec);
            search.searchDiagonalsLeft(word, rec);
            search.solveWord(word);
        }
    }
    // Blank lines are dropped before the columns are read, so "A" stands on top of the "Q"s.
    WordSearch wide("A" + manyLines + longLine);
    WordRecord rec{"QQ"};
    // The long line counts as row 2 in the marks, since the blank lines between have been dropped.
    EXPECT_EQ(wide.searchRows("QQ", rec), (WordMark{{2, 1}, {2, 2}}));
    EXPECT_EQ(wide.searchColumns("AQ", rec), (WordMark{{1, 1}, {2, 1}}));
    // rows() still counts the blank lines: "A", 19,999 blank ones and the long line make 20,001.
    EXPECT_EQ(wide.rows(), 20001);
}

TEST(LineIndex, FindsTheFirstOccurrenceAsAWalkOfTheLinesWould) {
    // Grids of few letters, so that words occur often, partly and across line ends; every
    // kind of line, ragged rows included, against std::search line by line.
    std::mt19937 random(7);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        const int rows = 1 + static_cast<int>(random() % 30);
        const int cols = 1 + static_cast<int>(random() % 12);
        std::string text;
        for (int r = 0; r < rows; ++r) {
            // Every third round, starting with round 0, gives each row a width of its own from 1
            // to cols; the others are rectangular.
            const int width = round % 3 == 0
                                  ? 1 + static_cast<int>(random() % static_cast<unsigned>(cols))
                                  : cols;
            // With three letters, a word of length 2 has only nine spellings, so repeated and
            // partial matches are frequent.
            for (int c = 0; c < width; ++c) text += static_cast<char>('a' + random() % 3);
            text += '\n';
        }
        const SearchGrid grid(text);
        // The index must work for all four sets of lines, whose lengths differ: diagonals shorten
        // towards the corners even in a rectangular grid.
        for (const SearchGrid::Lines* lines :
             {&grid.row_lines(), &grid.column_lines(), &grid.rising_diagonals(),
              &grid.falling_diagonals()}) {
            const LineIndex index(*lines);
            for (int w = 0; w < 60; ++w) {
                std::string word;
                const int length = 1 + static_cast<int>(random() % 6);
                for (int k = 0; k < length; ++k) word += static_cast<char>('a' + random() % 3);
                // Both sides search for the encoded letters, not the text. A word that yields no
                // encoding has nothing to compare.
                const auto letters = grid.encode(word);
                if (!letters) continue;
                std::optional<LineIndex::Hit> walked;
                // Stops at the first line with a match, and std::search returns the leftmost place
                // in it. Together they define the hit that the index must reproduce: lowest line,
                // then lowest position.
                for (std::size_t l = 0; l < lines->size() && !walked; ++l) {
                    const auto ids = lines->ids(l);
                    const auto at =
                        std::search(ids.begin(), ids.end(), letters->begin(), letters->end());
                    // The end of the line can only mean "not found" here, because a word has at
                    // least one letter.
                    if (at != ids.end())
                        walked = LineIndex::Hit{l, static_cast<std::size_t>(at - ids.begin())};
                }
                const auto found = index.find(*letters);
                // Must stop the test on a mismatch, since `walked` is dereferenced below whenever
                // `found` has a value.
                ASSERT_EQ(found.has_value(), walked.has_value()) << word;
                if (found) {
                    EXPECT_EQ(found->line, walked->line) << word;
                    EXPECT_EQ(found->first, walked->first) << word;
                }
            }
        }
    }
}

}  // namespace
}  // namespace lumenta
