/*
 * Runs the puzzle generator many times and checks what must hold for every result, since the
 * result itself depends on the random source. A puzzle is made from a language's own list or from
 * supplied words; the record gives the grid and the listed words, while the generator keeps the
 * candidates and placements of its latest puzzle. The checks join the two, so they must read the
 * generator before the next puzzle is made. The tests at the end pin single rules: repeated draws,
 * reversals, words that do not fit, unknown languages and a fresh start.
 */
#include "puzzle/generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "base/file_system.h"
#include "base/utf8.h"
#include "puzzle/letter_sets.h"
#include "puzzle/puzzle_text.h"
#include "puzzle_test_support.h"

namespace lumenta {
namespace {

using test_support::cellsOf;
using test_support::liesInGrid;

// The words a record lists.
std::vector<std::string> listed(const PuzzleRecord& record) {
    std::vector<std::string> words;
    for (const auto piece : puzzle_text::split_lines(record.rawList)) words.emplace_back(piece);
    return words;
}

// Each test gets a new fixture and so begins with the same seed, which makes a failure repeatable.
// The members are declared in the order they need each other: the vocabulary is built from the
// files, the generator from the random source and the vocabulary.
class GeneratorTest : public ::testing::Test {
  protected:
    // The generator keeps the supplied list by reference. After a call with a braced list that
    // list is gone, so _allWords() may be read only when the caller holds the words in a variable.
    PuzzleRecord make(std::string_view language, const std::vector<std::string>& words, int rows) {
        return generator.createPuzzle(language, std::span<const std::string>(words), rows);
    }

    DiskFileSystem files;
    Vocabulary vocabulary{files, test_support::fixtures()};
    Random random{12345};
    Generator generator{random, vocabulary};
};

// The cells that no placed word covers, as (row, col) counted from 0.
std::set<std::pair<int, int>> fillerCells(const Generator& generator, int rows) {
    // Begins with the whole grid and takes away what the placements cover. A cell shared by two
    // crossing words is erased twice, which does no harm.
    std::set<std::pair<int, int>> cells;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < Generator::kColumns; ++c) cells.insert({r, c});
    }
    for (const Placement& p : generator.placements()) {
        // Counted in characters, not bytes: niño has five bytes but covers four cells.
        const int length = static_cast<int>(utf8::length(generator.candidates()[p.candidate]));
        // Across moves only the column, down only the row, and diagonal both. Placements count
        // from 1, so a three-letter diagonal word at row 2, column 3 covers (1,2), (2,3) and
        // (3,4). A reversed word covers the same cells, so the reversal plays no part.
        const int dr = p.direction == Direction::kAcross ? 0 : 1;
        const int dc = p.direction == Direction::kDown ? 0 : 1;
        for (int i = 0; i < length; ++i) cells.erase({p.row - 1 + i * dr, p.col - 1 + i * dc});
    }
    return cells;
}

// Generates many puzzles in every language from the lists of `vocabulary` and checks what every
// generated puzzle must show.
void checkInvariants(Vocabulary& vocabulary, Generator& generator, int rounds) {
    for (const Language language : kAllLanguages) {
        const auto letters = utf8::chars(letter_set(language));
        const std::set<std::string_view> letterSetOf(letters.begin(), letters.end());
        const auto& source = vocabulary.words(language);
        // A failed assertion leaves only this function, not the test that called it. An empty list
        // would otherwise let the checks below pass on puzzles without words.
        ASSERT_FALSE(source.empty());
        // The entries as the generator draws them, with A to Z lowered.
        std::set<std::string> drawable;
        // A copy, so that the vocabulary's own entries keep their capitals.
        for (std::string entry : source) {
            for (char& ch : entry) {
                // Only ASCII capitals change. The bytes of a letter such as Ñ lie outside A to Z
                // and stay as they are.
                if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
            }
            drawable.insert(entry);
        }
        for (const int rows : {10, 15}) {
            for (int round = 0; round < rounds; ++round) {
                const std::string where = std::string(language_code(language)) + " rows " +
                                          std::to_string(rows) + " round " + std::to_string(round);
                const PuzzleRecord record =
                    generator.createPuzzle(language_code(language), std::nullopt, rows);
                ASSERT_EQ(record.rows, rows) << where;
                ASSERT_EQ(record.cols, 10) << where;
                ASSERT_EQ(record, (PuzzleRecord{record.rawPuzzle, record.rawList, rows, 10}));
                ASSERT_EQ(record.rawPuzzle.back(), '\n') << where;
                const auto grid = cellsOf(record.rawPuzzle);
                ASSERT_EQ(grid.size(), static_cast<std::size_t>(rows)) << where;
                for (const auto& row : grid) ASSERT_EQ(row.size(), 10U) << where;

                const auto words = listed(record);
                ASSERT_LE(words.size(), 17U) << where;
                // Words and placements must pair up one to one, or the filler cells worked out
                // below would be the wrong ones.
                ASSERT_EQ(words.size(), generator.placements().size()) << where;
                ASSERT_EQ(std::set<std::string>(words.begin(), words.end()).size(), words.size())
                    << where << ": a word listed twice";
                for (const std::string& word : words) {
                    ASSERT_FALSE(word.empty()) << where;
                    ASSERT_TRUE(liesInGrid(grid, word)) << where << ": " << word;
                    ASSERT_TRUE(drawable.count(word)) << where << ": " << word;
                }
                // Only uncovered cells are held to the language's letters, because a listed word
                // may bring other characters with it.
                for (const auto& [r, c] : fillerCells(generator, rows)) {
                    const std::string& cell =
                        grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
                    ASSERT_TRUE(letterSetOf.count(cell)) << where << ": filler " << cell;
                }
            }
        }
    }
}

TEST_F(GeneratorTest, GeneratedPuzzlesHoldTheirInvariantsInEveryLanguage) {
    checkInvariants(vocabulary, generator, 1000);
}

TEST_F(GeneratorTest, TheShippedListsMakeSoundPuzzles) {
    Vocabulary shipped(files, LUMENTA_RESOURCE_DIR);
    for (const Language language : kAllLanguages) {
        // One empty list is enough to skip the test, which would otherwise fail where the word
        // lists are not installed.
        if (shipped.words(language).empty()) GTEST_SKIP() << "no shipped word lists";
    }
    // Shares the fixture's random source but has its own vocabulary, so the fixture's lists play
    // no part.
    Generator onShipped(random, shipped);
    checkInvariants(shipped, onShipped, 300);
}

TEST_F(GeneratorTest, ManyDifferentShortWordsGiveSeventeen) {
    std::vector<std::string> words;
    // Gives 26 times 4, that is 104, different words such as "axxa", far more than a puzzle takes.
    // They are short, so room does not run out before the limit.
    for (char a = 'a'; a <= 'z'; ++a) {
        for (char b : {'x', 'y', 'z', 'w'}) words.push_back(std::string{a, b, b, a});
    }
    for (int round = 0; round < 50; ++round) {
        const PuzzleRecord record = make("en", words, 10);
        // Line breaks stand only between the words, so 17 words have 16 of them.
        EXPECT_EQ(std::count(record.rawList.begin(), record.rawList.end(), '\n'), 16);
        // Ten rows of ten one-byte letters, each row with its line break.
        EXPECT_EQ(record.rawPuzzle.size(), 110U);
        EXPECT_EQ(record.rawPuzzle.find('0'), std::string::npos);
    }
}

TEST_F(GeneratorTest, TenCharacterWordsStartAtTheOnlyRoomLeft) {
    const std::vector<std::string> words = {"abcdefghij"};
    std::set<Direction> seen;
    for (int round = 0; round < 200; ++round) {
        make("en", words, 10);
        for (const Placement& p : generator.placements()) {
            seen.insert(p.direction);
            // A ten-letter word fills the ten columns, so across or diagonally it must start in
            // column 1; from column 2 it would end in column 11. The same goes for the row when it
            // lies down or diagonally in ten rows.
            if (p.direction != Direction::kDown) {
                EXPECT_EQ(p.col, 1);
            }
            if (p.direction != Direction::kAcross) {
                EXPECT_EQ(p.row, 1);
            }
        }
    }
    // Without all three directions the checks above could pass without having tested anything.
    EXPECT_EQ(seen.size(), 3U);
}

TEST_F(GeneratorTest, ACandidateDrawnAgainIsDroppedSoEachWordIsListedOnce) {
    const std::vector<std::string> words{"Casa"};
    // All 30 draws give the same word, and its capital is lowered before it is listed.
    PuzzleRecord record = make("es", words, 10);
    EXPECT_EQ(record.rawList, "casa");
    // The supplied list is kept by reference, not copied.
    EXPECT_EQ(generator._allWords().data(), words.data());
    EXPECT_EQ(generator._allWords().size(), 1U);
    // A repeated draw leaves an empty string in its place, so one of the 30 entries has text.
    EXPECT_EQ(std::count_if(generator.candidates().begin(), generator.candidates().end(),
                            [](const std::string& c) { return !c.empty(); }),
              1);

    // A daily challenge's pool of 20 words is drawn from 30 times: every word once at most.
    std::vector<std::string> pool;
    // The first and last letters run from a to t, so the 20 words are all different and a repeat
    // in the list can only come from a repeated draw.
    for (char a = 'a'; a < 'a' + 20; ++a) pool.push_back(std::string{a, 'o', 'r', a});
    for (int round = 0; round < 200; ++round) {
        record = make("es", pool, 10);
        const auto listed_words = listed(record);
        EXPECT_EQ(std::set<std::string>(listed_words.begin(), listed_words.end()).size(),
                  listed_words.size())
            << record.rawList;
    }
}

TEST_F(GeneratorTest, ReversedWordsAreListedInReadingOrderAndLieBackwards) {
    int reversed = 0;
    for (int round = 0; round < 100; ++round) {
        const PuzzleRecord record = make("en", {"abcd", "wxyz"}, 10);
        const auto grid = cellsOf(record.rawPuzzle);
        for (const Placement& p : generator.placements()) {
            // The candidate stays in reading order; the reversal is recorded in the placement and
            // shows only in the grid.
            const std::string& word = generator.candidates()[p.candidate];
            const std::string laid = p.reversed ? utf8::reverse(word) : word;
            std::string read;
            const int dr = p.direction == Direction::kAcross ? 0 : 1;
            const int dc = p.direction == Direction::kDown ? 0 : 1;
            // Both words have four letters, so the length is fixed.
            for (int i = 0; i < 4; ++i) {
                read += grid[static_cast<std::size_t>(p.row - 1 + i * dr)]
                            [static_cast<std::size_t>(p.col - 1 + i * dc)];
            }
            EXPECT_EQ(read, laid);
            reversed += p.reversed ? 1 : 0;
        }
        // A word laid as "dcba" is still listed as "abcd", the way the player has to read it.
        EXPECT_EQ(record.rawList.find("dcba"), std::string::npos);
    }
    // Makes sure that some words were laid backwards, or the comparison above would have covered
    // only the plain case.
    EXPECT_GT(reversed, 0);
}

TEST_F(GeneratorTest, SuppliedWordsKeepTheLetterSetOfTheLanguage) {
    const auto letters = utf8::chars(letter_set(Language::kPt));
    const std::set<std::string_view> allowed(letters.begin(), letters.end());
    for (int round = 0; round < 50; ++round) {
        // The hyphens belong to the words and may stand in their cells, but must not widen the set
        // the fillers are drawn from. "well-being" has ten characters and just fits.
        const PuzzleRecord record = make("pt", {"well-being", "x-ray"}, 10);
        const auto grid = cellsOf(record.rawPuzzle);
        for (const auto& [r, c] : fillerCells(generator, 10)) {
            EXPECT_TRUE(
                allowed.count(grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]));
        }
        for (const std::string& word : listed(record)) EXPECT_TRUE(liesInGrid(grid, word));
    }
}

TEST_F(GeneratorTest, WordsThatCannotFitAreDroppedBeforePlacing) {
    struct Case {
        const char* name;
        std::vector<std::string> words;
        int rows;
        std::string onlyWord;  // the one word that may be listed; empty for none
    };
    // In the "too tall" case "abcd" would fit across the ten columns, yet it is dropped because it
    // is longer than the three rows: a word must fit in both directions to be a candidate. Eleven
    // letters are too many for the ten columns whatever the number of rows.
    const Case cases[] = {
        {"too wide", {"abcdefghijk", "sol"}, 10, "sol"},
        {"too tall", {"abcd", "sol"}, 3, "sol"},
        {"empty", {"", "sol"}, 10, "sol"},
        {"line break", {"a\nb", "a\rb", "sol"}, 10, "sol"},
        {"no source", {}, 10, ""},
        {"nothing fits", {"abcdefghijk"}, 10, ""},
        {"no rows", {"sol"}, 0, ""},
    };
    for (const Case& c : cases) {
        for (int round = 0; round < 20; ++round) {
            const PuzzleRecord record = make("ca", c.words, c.rows);
            for (const auto piece : puzzle_text::split_lines(record.rawList)) {
                EXPECT_EQ(piece, c.onlyWord) << c.name;
            }
            // Works both ways: a source with nothing usable gives an empty list, and "sol" must be
            // listed where it is allowed. With 30 draws from two or three words it is all but
            // certain to come up.
            EXPECT_EQ(record.rawList.empty(), c.onlyWord.empty()) << c.name;
            // The grid keeps its height even when no word is placed, and zero rows give no grid
            // lines.
            EXPECT_EQ(cellsOf(record.rawPuzzle).size(), static_cast<std::size_t>(c.rows)) << c.name;
        }
    }
}

TEST_F(GeneratorTest, UnknownLanguagesUseTheEnglishListAndLetters) {
    const auto& english = vocabulary.words(Language::kEn);
    const auto letters = utf8::chars(letter_set(Language::kEn));
    const std::set<std::string_view> allowed(letters.begin(), letters.end());
    // Codes must match exactly: capitals or a region make them unknown, so "es-ES" gets the
    // English list and not the Spanish one.
    for (const char* code : {"xx", "", "EN", "es-ES"}) {
        const PuzzleRecord record = generator.createPuzzle(code, std::nullopt, 10);
        // Equal pointers show that the English list itself is in use, not a copy or another list
        // with the same words.
        EXPECT_EQ(generator._allWords().data(), english.data()) << code;
        const auto grid = cellsOf(record.rawPuzzle);
        for (const auto& [r, c] : fillerCells(generator, 10)) {
            EXPECT_TRUE(
                allowed.count(grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]))
                << code;
        }
    }
}

TEST_F(GeneratorTest, ADigitZeroInAWordIsKeptAndNotFilledOver) {
    for (int round = 0; round < 20; ++round) {
        const PuzzleRecord record = make("en", {"r2d0"}, 10);
        // The only word in an empty grid always finds room, so an empty list would mean it had
        // been refused for its digits.
        ASSERT_FALSE(record.rawList.empty());
        EXPECT_TRUE(liesInGrid(cellsOf(record.rawPuzzle), "r2d0"));
    }
}

TEST_F(GeneratorTest, EachPuzzleStartsAfresh) {
    // A taller grid and a longer word come first, so anything left over from them would show in
    // the second puzzle.
    make("en", {"abcdefghij"}, 15);
    const PuzzleRecord record = make("en", {"sol"}, 10);
    EXPECT_EQ(generator.numberOfRows(), 10);
    // A puzzle has 30 candidate entries however short its source; 60 would mean that those of the
    // first puzzle were kept.
    EXPECT_EQ(generator.candidates().size(), 30U);
    EXPECT_EQ(record.rawList.find("abcdefghij"), std::string::npos);
    EXPECT_EQ(cellsOf(record.rawPuzzle).size(), 10U);
}

}  // namespace
}  // namespace lumenta
