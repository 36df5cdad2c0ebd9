/*
 * Checks solvePuzzle, which looks for each listed word in eight passes and rates the puzzle by the
 * passes that succeed. PassGrid builds grids in which the finding pass is known beforehand, so the
 * first test can compare counts, rating and result lines exactly. Small handwritten grids then
 * cover precedence between passes, missing words and empty input. The last test feeds generated
 * puzzles back through the solver and uses separate WordSearch objects to pick out the words that
 * only a falling diagonal can yield.
 */
#include "puzzle/verification.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "base/file_system.h"
#include "base/random.h"
#include "base/utf8.h"
#include "puzzle/generator.h"
#include "puzzle_test_support.h"

namespace lumenta {
namespace {

// A grid of "." with two-letter words laid in it, each in a 3 by 3 block of its own so that it
// reads only the way it was laid: pass p (1 to 8) finds a word laid for it, and no earlier pass
// does.
class PassGrid {
  public:
    // Rounds the number of block rows up: 17 words need (17 + 5) / 6 = 3 of them, which gives 9
    // lines of 18 characters. The size is fixed here, so no more words may be laid than the blocks
    // can take.
    explicit PassGrid(int words)
        : grid_(static_cast<std::size_t>(3 * ((words + kBlocksAcross - 1) / kBlocksAcross)),
                std::string(3 * kBlocksAcross, '.')) {}

    // Lays a new word so that pass `pass` finds it; returns the word as listed.
    std::string lay(int pass) {
        // The first cell within the block and the step to the second: rows, columns, rising
        // diagonals, falling diagonals. Even passes search reversed, so they get the word reversed.
        struct Way {
            int row, col, down, right;
        };
        // The rising way starts in the block's second row so that its step of -1 stays inside. All
        // four ways use only the upper left 2 by 2 cells, which leaves the third row and column as
        // "." between neighbours.
        constexpr Way kWays[] = {{0, 0, 0, 1}, {0, 0, 1, 0}, {1, 0, -1, 1}, {0, 0, 1, 1}};
        // Passes come in pairs, forwards then reversed: passes 5 and 6 both give index 2, the
        // rising diagonal.
        const Way way = kWays[(pass - 1) / 2];
        const std::string word = nextWord();
        // For pass 2 the word "AB" is laid as "BA", so only a search for the reversed word reads
        // it along the row.
        const std::string laid = pass % 2 == 0 ? std::string{word[1], word[0]} : word;
        // Blocks fill from left to right, then downwards: block 7, counted from 0, has its corner
        // at row 3, column 3.
        const int r = 3 * (blocks_ / kBlocksAcross) + way.row;
        const int c = 3 * (blocks_ % kBlocksAcross) + way.col;
        ++blocks_;
        at(r, c) = laid[0];
        at(r + way.down, c + way.right) = laid[1];
        return word;
    }

    std::string text() const {
        std::string out;
        for (const auto& row : grid_) out += row + "\n";
        return out;
    }

  private:
    static constexpr int kBlocksAcross = 6;

    char& at(int r, int c) {
        return grid_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
    }
    // "AB", "AC", ..., "AZ", "BC", ...: no two words share a pair of letters either way round.
    std::string nextWord() {
        static constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        // The second letter stays behind the first in the alphabet. After "AZ" it reaches 26, so
        // the first becomes 1 and the second 2, which gives "BC".
        if (++second_ == kLetters.size()) second_ = ++first_ + 1;
        return std::string{kLetters[first_], kLetters[second_]};
    }

    std::vector<std::string> grid_;
    int blocks_ = 0;
    std::size_t first_ = 0;
    std::size_t second_ = 0;
};

TEST(Verification, RatesWordsByThePassThatFindsThem) {
    struct Case {
        // Index p - 1 holds the number of words laid for pass p.
        std::array<int, 8> perPass;
        double difficulty;
        const char* line;
    };
    // The expected ratings amount to 0.15625 times the pass number for each word: 17 words in pass
    // 1 give 2.65625, and 17 in pass 8 give 21.25, which shows that the rating is not capped at
    // 10. The exact tie 5.625 prints as 5.62, rounded to the even digit.
    const Case cases[] = {
        {{17, 0, 0, 0, 0, 0, 0, 0}, 2.65625, "Difficulty: 2.66 of 10.00"},
        {{0, 0, 0, 0, 0, 0, 0, 17}, 21.25, "Difficulty: 21.25 of 10.00"},
        {{6, 4, 3, 0, 0, 0, 2, 2}, 8.28125, "Difficulty: 8.28 of 10.00"},
        {{0, 32, 0, 0, 0, 0, 0, 0}, 10.0, "Difficulty: 10.00 of 10.00"},
        {{1, 1, 1, 1, 1, 1, 1, 1}, 5.625, "Difficulty: 5.62 of 10.00"},
    };
    for (const Case& c : cases) {
        // The total has to be known before the grid is built, because PassGrid takes its size from
        // it.
        int total = 0;
        for (const int n : c.perPass) total += n;
        PassGrid grid(total);
        std::string list;
        for (int pass = 1; pass <= 8; ++pass) {
            for (int k = 0; k < c.perPass[static_cast<std::size_t>(pass - 1)]; ++k) {
                list += grid.lay(pass) + "\n";
            }
        }
        const Verification result = solvePuzzle(grid.text(), list);
        EXPECT_EQ(result.found_in_pass, c.perPass) << c.line;
        EXPECT_DOUBLE_EQ(result.difficulty, c.difficulty) << c.line;
        EXPECT_EQ(result.lines,
                  (std::vector<ResultLine>{{"SUCCESS!", ResultTone::kSuccess},
                                           {c.line, ResultTone::kSuccess},
                                           {"All words found in puzzle!", ResultTone::kSuccess}}));
        const auto& n = result.counters;
        EXPECT_EQ(n.inRows, c.perPass[0] + c.perPass[1]) << c.line;
        EXPECT_EQ(n.inCols, c.perPass[2] + c.perPass[3]) << c.line;
        // Passes 5 to 8 share one counter, so the diagonals are whatever rows and columns leave
        // over.
        EXPECT_EQ(n.inDiagonals, total - n.inRows - n.inCols) << c.line;
        EXPECT_EQ(result.marks.size(), static_cast<std::size_t>(total)) << c.line;
    }
}

// Each word can be read in one or more ways, and only the lowest-numbered pass may claim it. "CAT"
// down and backwards across counts for pass 2, because both row passes run before the column
// passes.
TEST(Verification, EarlierPassesWin) {
    struct Case {
        const char* name;
        const char* grid;
        const char* list;
        int pass;  // the pass that finds the one word
    };
    const Case cases[] = {
        {"across and down counts across", "CAT\nA..\nT..\n", "CAT", 1},
        {"forwards down, backwards across", "C..\nA..\nTAC\n", "CAT", 2},
        {"a palindrome is found forwards", "...\nABA\n...\n", "ABA", 1},
        {"a palindrome down", ".A.\n.B.\n.A.\n", "ABA", 3},
        {"two listed words run together", "ICECREAM\n", "ICE CREAM", 1},
        {"reversed rising diagonal", "..C\n.A.\nT..\n", "CAT", 6},
    };
    for (const Case& c : cases) {
        const Verification result = solvePuzzle(c.grid, c.list);
        // Starts with all zeros, so the comparison also fails if any other pass counts the word.
        std::array<int, 8> expected{};
        expected[static_cast<std::size_t>(c.pass - 1)] = 1;
        EXPECT_EQ(result.found_in_pass, expected) << c.name;
        EXPECT_TRUE(result.all_found()) << c.name;
    }
}

// The list mixes indentation, "\r\n", a blank line and an inner space: "FISH FRY" is reported as
// "FISHFRY". With words missing there are no success lines and the rating stays 0, yet the words
// that were found keep their marks and counts.
TEST(Verification, ReportsMissingWordsInListOrderAndRatesNothing) {
    const Verification result = solvePuzzle("CAT\nDOG\n", "  DOG\r\nBIRD\n\nCAT\nFISH FRY\n");
    EXPECT_EQ(result.lines, (std::vector<ResultLine>{{"Missing: BIRD", ResultTone::kMissing},
                                                     {"Missing: FISHFRY", ResultTone::kMissing}}));
    EXPECT_EQ(result.difficulty, 0.0);
    EXPECT_FALSE(result.all_found());
    EXPECT_EQ(result.counters, (SearchCounters{2, 0, 0}));
    ASSERT_EQ(result.marks.size(), 2U);
    EXPECT_EQ(result.marks[0], (WordMark{{2, 1}, {2, 3}}));  // DOG, listed first
}

// A list with nothing but white space has no words, and then all_found() is false even though
// nothing is missing.
TEST(Verification, NeedsAListToRate) {
    for (const char* list : {"", " \n\t\n"}) {
        const Verification result = solvePuzzle("ABC\n", list);
        EXPECT_FALSE(result.has_words());
        EXPECT_FALSE(result.all_found());
        EXPECT_TRUE(result.lines.empty());
        EXPECT_EQ(result.difficulty, 0.0);
    }
    const Verification noGrid = solvePuzzle("", "ABC");
    EXPECT_EQ(noGrid.lines, (std::vector<ResultLine>{{"Missing: ABC", ResultTone::kMissing}}));
}

// Every generated puzzle verifies, and a word laid on a falling diagonal that reads nowhere else
// is found by pass 7 when laid forwards and by pass 8 when laid backwards.
TEST(Verification, GeneratedPuzzlesVerify) {
    DiskFileSystem files;
    Vocabulary vocabulary(files, test_support::fixtures());
    // The fixed seed makes each run check the same puzzles.
    Random random(99);
    Generator generator(random, vocabulary);
    int diagonalChecks = 0;
    for (int round = 0; round < 600; ++round) {
        const Language language = kAllLanguages[static_cast<std::size_t>(round) % 6];
        const PuzzleRecord record =
            generator.createPuzzle(language_code(language), std::nullopt, round % 2 == 0 ? 10 : 15);
        const Verification result = solvePuzzle(record.rawPuzzle, record.rawList);
        ASSERT_TRUE(result.all_found()) << record.rawPuzzle << record.rawList;
        const auto& n = result.counters;
        ASSERT_EQ(static_cast<std::size_t>(n.inRows + n.inCols + n.inDiagonals),
                  result.records.size());

        for (const Placement& p : generator.placements()) {
            if (p.direction != Direction::kDiagonal) continue;
            const std::string& word = generator.candidates()[p.candidate];
            const std::string reversed = utf8::reverse(word);
            // A separate search object and a scratch record keep these probes out of the counters
            // checked above.
            WordSearch others(record.rawPuzzle);
            WordRecord scratch{word};
            // Covers passes 1 to 6, and pass 7 too for a word laid backwards, since pass 8 comes
            // after it. A word readable in any of these would be claimed earlier, so it proves
            // nothing about its own pass.
            const bool elsewhere =
                others.searchRows(word, scratch) || others.searchRows(reversed, scratch) ||
                others.searchColumns(word, scratch) || others.searchColumns(reversed, scratch) ||
                others.searchDiagonalsRight(word, scratch) ||
                others.searchDiagonalsRight(reversed, scratch) ||
                (p.reversed && others.searchDiagonalsLeft(word, scratch));
            if (elsewhere) continue;
            const Verification alone = solvePuzzle(record.rawPuzzle, word);
            // The array counts from 0: index 6 is pass 7 and index 7 is pass 8.
            EXPECT_EQ(alone.found_in_pass[p.reversed ? 7U : 6U], 1) << word;
            ++diagonalChecks;
        }
    }
    // Guards against a test that passes only because nearly all words were skipped.
    EXPECT_GT(diagonalChecks, 500);
}

}  // namespace
}  // namespace lumenta
