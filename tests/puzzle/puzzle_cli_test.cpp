/*
 * Runs the puzzle command line in process, with strings in place of the standard streams, and
 * checks the status, output and messages of its generate, verify and print commands. Each test
 * goes through runCli, which builds a new PuzzleCli for every call, so nothing held in that object
 * carries over between runs. Generated records are read back with puzzle_json, and one test pipes
 * them on to print. Tests that need files of their own make them in the temporary directory, under
 * names that hold the process id.
 */
#include "puzzle_cli.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/file_system.h"
#include "near_miss_puzzle.h"
#include "puzzle/puzzle_json.h"
#include "puzzle/puzzle_text.h"
#include "puzzle_test_support.h"

namespace lumenta {
namespace {

// Keeps the two streams apart, since the tests check that refused input leaves `out` empty and is
// explained in `err`.
struct CliRun {
    int status;
    std::string out;
    std::string err;
};

CliRun runCli(const std::vector<std::string>& args, const std::string& input = "") {
    DiskFileSystem disk;
    PuzzleCli cli(disk, test_support::fixtures(), 42);
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = cli.run(args, in, out, err);
    return {status, out.str(), err.str()};
}

// Copies each piece into a string of its own, because the pieces from split_lines are views that
// would dangle once a temporary `text` is gone. The final newline adds no piece, so the number of
// lines equals the number of records printed.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (const auto piece : puzzle_text::split_lines(text)) lines.emplace_back(piece);
    return lines;
}

TEST(PuzzleCli, GeneratesOneRecordALine) {
    const CliRun run =
        runCli({"generate", "--lang", "it", "--count", "3", "--rows", "15", "--seed", "9"});
    ASSERT_EQ(run.status, PuzzleCli::kOk) << run.err;
    const auto lines = linesOf(run.out);
    ASSERT_EQ(lines.size(), 3U);
    for (const std::string& line : lines) {
        PuzzleRecord record;
        ASSERT_TRUE(puzzle_json::from_json(line, record).ok()) << line;
        EXPECT_EQ(record.rows, 15);
        // No --cols was given, so 10 is the default width.
        EXPECT_EQ(record.cols, 10);
        EXPECT_EQ(test_support::cellsOf(record.rawPuzzle).size(), 15U);
        EXPECT_FALSE(record.rawList.empty());
    }
    // Records of one run differ from each other, yet the same seed must give the whole output
    // again byte for byte.
    EXPECT_NE(lines[0], lines[1]);
    EXPECT_EQ(
        runCli({"generate", "--lang", "it", "--count", "3", "--rows", "15", "--seed", "9"}).out,
        run.out);
    // A count of 0 is valid and prints nothing, unlike -1, which is refused below.
    EXPECT_EQ(runCli({"generate", "--lang", "it", "--count", "0"}).out, "");
}

TEST(PuzzleCli, GeneratesFromAWordFile) {
    const std::string path = test_support::fixtures() + "/puzzle/words/ca_words.txt";
    // The language is Spanish but the file is Catalan, so Catalan words in the result show that
    // the list came from the file.
    const CliRun run = runCli({"generate", "--lang", "es", "--words", path});
    ASSERT_EQ(run.status, PuzzleCli::kOk) << run.err;
    PuzzleRecord record;
    ASSERT_TRUE(puzzle_json::from_json(run.out, record).ok());
    std::string list;
    ASSERT_TRUE(DiskFileSystem().read(path, list).ok());
    const auto entries = linesOf(list);
    const std::set<std::string> catalan(entries.begin(), entries.end());
    for (const std::string& word : linesOf(record.rawList)) {
        EXPECT_TRUE(catalan.count(word) || word == "girona") << word;
    }
}

TEST(PuzzleCli, GeneratesOnlyFromLinesThatAreWords) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("lumenta-words-" + std::to_string(::getpid()));
    DiskFileSystem disk;
    using namespace std::string_literals;
    // The `s` suffix keeps the whole literal: as a plain C string it would end at the zero byte
    // inside "nu\0l". Of the ten lines, "gat", "paraigües" and "lluna" are kept, which gives the 7
    // dropped.
    const std::string lines =
        "gat\n(\nx\nca\xff\xfe\nnu\0l\nparaigües\nab cd\nmassa-llarg\n"
        "extraordinari\nlluna\n"s;
    ASSERT_TRUE(disk.write_atomic(path, lines).ok());
    const CliRun run =
        runCli({"generate", "--lang", "ca", "--words", path.string(), "--seed", "3"});
    ASSERT_EQ(run.status, PuzzleCli::kOk) << run.err;
    // Dropped lines are only a notice: the run still ends with kOk, so text in `err` does not by
    // itself mean failure.
    EXPECT_NE(run.err.find("dropped 7 of 10 lines"), std::string::npos) << run.err;
    PuzzleRecord record;
    ASSERT_TRUE(puzzle_json::from_json(run.out, record).ok());
    for (const std::string& word : linesOf(record.rawList)) {
        EXPECT_TRUE(word == "gat" || word == "paraigües" || word == "lluna") << word;
    }

    // With every line dropped there is nothing to build from, and the command must fail rather
    // than print an empty puzzle.
    ASSERT_TRUE(disk.write_atomic(path, "(\n)\n").ok());
    const CliRun none = runCli({"generate", "--lang", "ca", "--words", path.string()});
    EXPECT_EQ(none.status, PuzzleCli::kBadInput);
    EXPECT_NE(none.err.find("holds no words"), std::string::npos) << none.err;
    std::filesystem::remove(path);
}

TEST(PuzzleCli, RefusesWhatItCannotUse) {
    const std::string fixtures = test_support::fixtures();
    // Each entry is a whole argument list, starting with no arguments at all. They cover a missing
    // or unknown command, a missing --lang or value, numbers out of range or not numeric, an
    // unknown option, files or resources that cannot be used, and too many files. The row counts 0
    // and 1001 lie just outside the accepted range of 1 to 1000.
    const std::vector<std::string> cases[] = {
        {},
        {"solve"},
        {"generate"},
        {"generate", "--rows", "10"},
        {"generate", "--lang"},
        {"generate", "--lang", "es", "--rows", "0"},
        {"generate", "--lang", "es", "--rows", "1001"},
        {"generate", "--lang", "es", "--rows", "ten"},
        {"generate", "--lang", "es", "--count", "-1"},
        {"generate", "--lang", "es", "--seed", "x1"},
        {"generate", "--lang", "es", "--colour", "red"},
        {"generate", "--lang", "es", "--words", fixtures + "/no_such_file.txt"},
        {"generate", "--lang", "es", "--resources", fixtures + "/puzzles"},
        {"verify", fixtures + "/puzzles/no_such_file.json"},
        {"verify", fixtures + "/puzzles/broken.json"},
        {"verify", "a.json", "b.json"},
    };
    for (const auto& args : cases) {
        const CliRun run = runCli(args);
        std::string joined;
        for (const auto& arg : args) joined += arg + " ";
        EXPECT_EQ(run.status, PuzzleCli::kBadInput) << joined;
        EXPECT_FALSE(run.err.empty()) << joined;
        EXPECT_TRUE(run.out.empty()) << joined;
    }
}

TEST(PuzzleCli, VerifiesAStoredPuzzleToItsStoredCounters) {
    const CliRun run = runCli({"verify", test_support::fixtures() + "/puzzles/sample_fr.json"});
    ASSERT_EQ(run.status, PuzzleCli::kOk) << run.err;
    // The readable line rounds the difficulty to two decimals, 9.0625 to 9.06, while the JSON line
    // keeps it exact for programs to read.
    EXPECT_EQ(run.out,
              "SUCCESS!\nDifficulty: 9.06 of 10.00\nAll words found in puzzle!\n"
              "{\"inRows\":6,\"inCols\":7,\"inDiagonals\":4,\"difficulty\":9.0625}\n");
}

TEST(PuzzleCli, VerifiesWhatComesOnStandardInput) {
    struct Case {
        std::string input;
        int status;
        std::string out;
    };
    // "GOD" is "DOG" backwards, so it counts as found in a row beside "CAT", giving inRows 2. One
    // missing word is enough to make the difficulty 0.0. Rows of unequal length are refused, and
    // so are sizes that contradict the grid, such as 3 by 3 for a grid of 2 by 3. In the "ÇAT"
    // case, spaces and the blank line are removed before counting and "Ç" is one letter though two
    // bytes, so 2 by 3 is right.
    const Case cases[] = {
        {R"({"rawPuzzle":"CAT\nDOG\n","rawList":"CAT\nBIRD\nGOD"})", PuzzleCli::kMissingWords,
         "Missing: BIRD\n{\"inRows\":2,\"inCols\":0,\"inDiagonals\":0,\"difficulty\":0.0}\n"},
        {R"({"rawPuzzle":"CAT\nDOG\n","rawList":"TAC"})", PuzzleCli::kOk,
         "SUCCESS!\nDifficulty: 0.31 of 10.00\nAll words found in puzzle!\n"
         "{\"inRows\":1,\"inCols\":0,\"inDiagonals\":0,\"difficulty\":0.3125}\n"},
        {R"({"rawPuzzle":"CAT","rawList":" \n "})", PuzzleCli::kBadInput, ""},
        {R"({"rawPuzzle":"CAT"})", PuzzleCli::kBadInput, ""},
        {"[1,2]", PuzzleCli::kBadInput, ""},
        {"\xff\xfe", PuzzleCli::kBadInput, ""},
        {"", PuzzleCli::kBadInput, ""},
        {R"({"rawPuzzle":"CAT\nDOGS\n","rawList":"CAT"})", PuzzleCli::kBadInput, ""},
        {R"({"rawPuzzle":"CAT\nDOG\n","rawList":"CAT","rows":999})", PuzzleCli::kBadInput, ""},
        {R"({"rawPuzzle":"CAT\nDOG\n","rawList":"CAT","cols":-3})", PuzzleCli::kBadInput, ""},
        {R"({"rawPuzzle":"CAT\nDOG\n","rawList":"CAT","rows":3,"cols":3})", PuzzleCli::kBadInput,
         ""},
        {R"({"rawPuzzle":"ÇAT\n D O G\n\n","rawList":"ÇAT","rows":2,"cols":3})", PuzzleCli::kOk,
         "SUCCESS!\nDifficulty: 0.16 of 10.00\nAll words found in puzzle!\n"
         "{\"inRows\":1,\"inCols\":0,\"inDiagonals\":0,\"difficulty\":0.15625}\n"},
        {std::string(puzzle_json::kMaxBytes + 1, ' '), PuzzleCli::kBadInput, ""},
    };
    for (const Case& c : cases) {
        // Without a file name, verify reads standard input just as it does for "-". The vector
        // type is spelled out because the loop cannot deduce it from bare nested braces.
        for (const auto& args :
             {std::vector<std::string>{"verify"}, std::vector<std::string>{"verify", "-"}}) {
            const CliRun run = runCli(args, c.input);
            EXPECT_EQ(run.status, c.status) << c.input;
            EXPECT_EQ(run.out, c.out) << c.input;
            // Missing words are a result, not an error: they are listed in `out` and leave `err`
            // empty.
            EXPECT_EQ(run.err.empty(), c.status != PuzzleCli::kBadInput) << c.input;
        }
    }
}

// Leaves out rows and cols, so no size mismatch can cause a refusal before the limit under test.
// The texts must be valid UTF-8, as dump() throws on anything else.
std::string puzzleJson(const std::string& grid, const std::string& list) {
    return nlohmann::json{{"rawPuzzle", grid}, {"rawList", list}}.dump();
}

TEST(PuzzleCli, VerifyRefusesInputsBeyondItsLimitsAndSaysWhich) {
    const std::string row10 = std::string(10, 'a') + "\n";
    std::string tall;
    for (int r = 0; r < 1001; ++r) tall += row10;
    std::string many;
    for (int w = 0; w < 2001; ++w) many += "ab\n";
    // Each case breaks one limit and stays within the others. The first three go one past it, with
    // 1001 rows, 101 columns and 2001 words. The last has a list of 1048576 letters, which is a
    // single word, and the JSON around it takes the input over the byte limit.
    const struct {
        const char* name;
        std::string input;
        const char* says;
    } cases[] = {
        {"rows", puzzleJson(tall, "aa"), "1001 rows, more than 1000"},
        {"columns", puzzleJson(std::string(101, 'a') + "\n", "aa"), "101 columns, more than 100"},
        {"words", puzzleJson(row10, many), "2001 words, more than 2000"},
        {"bytes", puzzleJson(row10, std::string(1U << 20U, 'a')), "more than 1048576 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = runCli({"verify"}, c.input);
        EXPECT_EQ(run.status, PuzzleCli::kBadInput);
        EXPECT_NE(run.err.find("too large"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

TEST(PuzzleCli, VerifiesTheLargestInputItTakes) {
    // 1000 rows of 100 letters, 1999 near misses of up to 440 letters and one word that is
    // there: just under 1 MiB.
    const auto [grid, list] = test_support::nearMissPuzzle(1000, 100, 1999, 440);
    // The added word brings the list to 2000, the most allowed. Each newline takes two bytes once
    // escaped in JSON, so the grid alone needs 1000 * 102 = 102000 bytes, and the size has to be
    // checked on the encoded text.
    std::string input = puzzleJson(grid, list + std::string(std::string::size_type{440}, 'a'));
    ASSERT_LE(input.size(), 1U << 20U);
    const CliRun run = runCli({"verify"}, input);
    EXPECT_EQ(run.status, PuzzleCli::kMissingWords) << run.err;
    const auto lines = linesOf(run.out);
    // One line for each of the 1999 near misses, plus the JSON summary. The near misses have only
    // seven different lengths, so this also requires repeated words to be reported each time they
    // occur.
    ASSERT_EQ(lines.size(), 2000U) << "every near miss is missing";
    const auto summary = nlohmann::json::parse(lines.back());
    // 440 letters cannot fit in a row of 100 or on a diagonal, which is no longer than 100. The
    // word fits at many places in the columns but is counted once.
    EXPECT_EQ(summary["inCols"], 1) << "the one word of 440 letters lies down a column";
    EXPECT_EQ(summary["inRows"], 0);
}

}  // namespace
}  // namespace lumenta

namespace lumenta {
namespace {

TEST(PuzzleCli, PrintsPuzzlesFromStandardInputOneAPageWithTheirKeys) {
    const auto out = std::filesystem::temp_directory_path() /
                     ("lumenta-print-" + std::to_string(::getpid()) + ".pdf");
    const std::string two = runCli({"generate", "--lang", "ca", "--count", "2", "--seed", "3"}).out;
    // Printing uses the real resource directory in place of the fixtures that runCli passes in.
    const CliRun run = runCli({"print", "-", "--out", out.string(), "--key", "--title", "Sopa",
                               "--page", "letter", "--resources", LUMENTA_RESOURCE_DIR},
                              two);
    ASSERT_EQ(run.status, PuzzleCli::kOk) << run.err;
    EXPECT_EQ(run.out, "wrote 2 puzzles to " + out.string() + "\n");
    DiskFileSystem disk;
    std::string pdf;
    ASSERT_TRUE(disk.read(out, pdf).ok());
    // The file must go before the failing runs below, or the last check could not tell whether one
    // of them wrote it.
    std::filesystem::remove(out);
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0U);
    // Two puzzles with a key page each make four pages, the total that a PDF page tree stores
    // under /Count.
    EXPECT_NE(pdf.find("/Count 4"), std::string::npos);

    struct Case {
        std::vector<std::string> args;
        std::string input;
        std::string error;
    };
    // Apart from the first case, which names no output, all of these give a usable --out path, so
    // a command that opened its output before checking its input would leave a file behind.
    const Case bad[] = {
        {{"print", "-"}, two, "--out is required"},
        {{"print", "--out", out.string()}, two, "name a puzzle file"},
        {{"print", "-", "--out", out.string(), "--page", "a5"}, two, "--page must be"},
        {{"print", "-", "--out", out.string()}, "{\"rawPuzzle\": 1}\n", "is not a puzzle"},
        {{"print", "no/such/file.json", "--out", out.string()}, "", "cannot read"},
    };
    for (const Case& c : bad) {
        const CliRun failed = runCli(c.args, c.input);
        EXPECT_EQ(failed.status, PuzzleCli::kBadInput) << c.error;
        EXPECT_NE(failed.err.find(c.error), std::string::npos) << failed.err;
    }
    EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
}  // namespace lumenta
