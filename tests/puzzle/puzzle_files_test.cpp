/*
 * Checks how puzzle records are stored as JSON files and how strictly their JSON is read.
 * PuzzleFiles gets a file system, a documents directory and the fixtures directory: it saves below
 * documents, and a load prefers a saved puzzle to a shipped one of the same name. The fixture
 * class gives each test its own documents path and removes it afterwards. The PuzzleJson tests
 * need no files and call the reader and writer directly.
 */
#include "puzzle/puzzle_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "base/file_system.h"
#include "puzzle/puzzle_json.h"
#include "puzzle/verification.h"
#include "puzzle_test_support.h"

namespace lumenta {
namespace {

namespace fs = std::filesystem;

// The disk, except that every write fails.
class WriteFailingFileSystem final : public FileSystem {
  public:
    Status read(const fs::path& path, std::string& out) override { return disk.read(path, out); }
    // Fails before anything reaches the disk. The other operations pass through, so writing is the
    // one thing that differs from a real disk.
    Status write_atomic(const fs::path&, std::string_view) override {
        return Status::io_error("disk full");
    }
    Status rename(const fs::path& from, const fs::path& to) override {
        return disk.rename(from, to);
    }
    bool exists(const fs::path& path) override { return disk.exists(path); }
    Status make_dirs(const fs::path& path) override { return disk.make_dirs(path); }
    std::vector<std::string> list(const fs::path& dir) override { return disk.list(dir); }

  private:
    DiskFileSystem disk;
};

class PuzzleFilesTest : public ::testing::Test {
  protected:
    // Clears what an earlier process with the same id may have left, but does not create the
    // directory: save has to make it, and a test can check that refused calls do not. The test
    // name keeps tests of one process apart.
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        documents = fs::temp_directory_path() /
                    ("lumenta-puzzle-files-" + std::to_string(::getpid()) + "-" + test->name());
        fs::remove_all(documents);
    }
    void TearDown() override { fs::remove_all(documents); }

    fs::path documents;
    DiskFileSystem disk;
    PuzzleRecord record{"ABC\nDEF", "ABC\nFED", 2, 3, 1, 0, 1, 0.46875};
};

TEST_F(PuzzleFilesTest, OnlyPlainNamesBecomeFileNames) {
    for (const char* name : {"puzzle_001", "a", "Día-1.v2", "niño", "x.y.z", "CŒUR"}) {
        EXPECT_TRUE(PuzzleFiles::is_plain_name(name)) << name;
    }
    // With ".json" added, 251 letters make 256 bytes, one more than the 255 that common file
    // systems allow in a name.
    const std::string tooLong(251, 'a');
    // A single dot inside a name is fine, but not one at the start or two in a row. The length 3
    // keeps the zero byte in "a\0b", and "\xc3" is a UTF-8 lead byte with nothing after it.
    for (const std::string& name :
         {std::string(""), std::string("."), std::string(".hidden"), std::string("a..b"),
          std::string(".."), std::string("../x"), std::string("a/b"), std::string("a\\b"),
          std::string("a b"), std::string("a\0b", 3), std::string("\xc3"), std::string("a:b"),
          std::string("日本"), tooLong}) {
        EXPECT_FALSE(PuzzleFiles::is_plain_name(name)) << name;
    }
}

TEST_F(PuzzleFilesTest, SavesCompactJsonAndLoadsItBack) {
    PuzzleFiles files(disk, documents, test_support::fixtures());
    ASSERT_TRUE(files.save("puzzle_001", record).ok());
    std::string text;
    ASSERT_TRUE(disk.read(documents / "puzzles" / "puzzle_001.json", text).ok());
    // The grid itself holds a newline, so this also shows that it is written escaped.
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(nlohmann::json::parse(text).size(), 8U);

    PuzzleRecord loaded;
    ASSERT_TRUE(files.load("puzzle_001", loaded).ok());
    EXPECT_EQ(loaded, record);

    record.rawList = "ABC";
    ASSERT_TRUE(files.save("puzzle_001", record).ok());
    ASSERT_TRUE(files.load("puzzle_001", loaded).ok());
    EXPECT_EQ(loaded.rawList, "ABC");
    // Saving again replaces the file, and no temporary file of the atomic write may stay beside
    // it.
    EXPECT_EQ(disk.list(documents / "puzzles"), std::vector<std::string>{"puzzle_001.json"});
}

TEST_F(PuzzleFilesTest, LoadsSavedPuzzlesBeforeShippedOnes) {
    PuzzleFiles files(disk, documents, test_support::fixtures());
    PuzzleRecord loaded;
    ASSERT_TRUE(files.load("sample_fr", loaded).ok());
    // Nothing is saved yet, so this is the shipped puzzle with its 10 rows. After the save below,
    // the same name gives the record of 2 rows.
    EXPECT_EQ(loaded.rows, 10);

    ASSERT_TRUE(files.save("sample_fr", record).ok());
    ASSERT_TRUE(files.load("sample_fr", loaded).ok());
    EXPECT_EQ(loaded, record);
}

TEST_F(PuzzleFilesTest, ReportsWhatGoesWrong) {
    PuzzleFiles files(disk, documents, test_support::fixtures());
    // Starts out equal to `record`, so that the comparison after the failed loads shows they left
    // the output argument alone.
    PuzzleRecord loaded = record;
    EXPECT_EQ(files.load("nothing_here", loaded).code(), Status::Code::kNotFound);
    EXPECT_EQ(files.load("broken", loaded).code(), Status::Code::kCorruption);
    // From the shipped puzzles directory this path would lead back to a puzzle that exists, so
    // only a check of the name itself gives kInvalidArgument.
    EXPECT_EQ(files.load("../puzzles/sample_fr", loaded).code(), Status::Code::kInvalidArgument);
    EXPECT_EQ(files.save("../escape", record).code(), Status::Code::kInvalidArgument);
    EXPECT_EQ(loaded, record);
    EXPECT_FALSE(fs::exists(documents));

    WriteFailingFileSystem failing;
    PuzzleFiles full(failing, documents, test_support::fixtures());
    EXPECT_EQ(full.save("puzzle_001", record).code(), Status::Code::kIoError);
}

// Verifying a stored puzzle again gives the counters and difficulty stored with it.
TEST_F(PuzzleFilesTest, AStoredPuzzleVerifiesToItsStoredCounters) {
    PuzzleFiles files(disk, documents, test_support::fixtures());
    PuzzleRecord stored;
    ASSERT_TRUE(files.load("sample_fr", stored).ok());
    const Verification result = solvePuzzle(stored.rawPuzzle, stored.rawList);
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(result.counters, (SearchCounters{stored.inRows, stored.inCols, stored.inDiagonals}));
    EXPECT_EQ(result.difficulty, stored.difficulty);
    EXPECT_EQ(result.rows, stored.rows);
    EXPECT_EQ(result.cols, stored.cols);
}

TEST(PuzzleJson, ReadsOnlyWellFormedRecords) {
    struct Case {
        const char* text;
        bool ok;
    };
    // Whole numbers may be written as 10.0 but not 10.5. 4294967296 is 2^32 and would wrap to 0 in
    // 32 bits, and 18446744073709551615 is 2^64 - 1 and would turn into -1 if cast to a signed
    // type. Negative sizes and unknown keys pass here, so a caller that needs sensible sizes must
    // check them itself, as the verify command does.
    const Case cases[] = {
        {R"({"rawPuzzle":"AB\n","rawList":"AB"})", true},
        {R"({"rawPuzzle":"","rawList":"","rows":10.0,"difficulty":3})", true},
        {R"({"rawPuzzle":"AB","rawList":"AB","rows":-2,"extra":[1]})", true},
        {R"({"rawList":"AB"})", false},
        {R"({"rawPuzzle":"AB","rawList":["AB"]})", false},
        {R"({"rawPuzzle":"AB","rawList":"AB","rows":"10"})", false},
        {R"({"rawPuzzle":"AB","rawList":"AB","rows":10.5})", false},
        {R"({"rawPuzzle":"AB","rawList":"AB","cols":4294967296})", false},
        {R"({"rawPuzzle":"AB","rawList":"AB","inRows":18446744073709551615})", false},
        {R"({"rawPuzzle":"AB","rawList":"AB","difficulty":null})", false},
        {R"(["rawPuzzle","rawList"])", false},
        {"{\"rawPuzzle\":\"\xff\",\"rawList\":\"AB\"}", false},
        {"", false},
        {"{\"rawPuzzle\":\"AB\",", false},
    };
    for (const Case& c : cases) {
        PuzzleRecord record;
        EXPECT_EQ(puzzle_json::from_json(c.text, record).ok(), c.ok) << c.text;
    }
    // Nested far deeper than a recursive parser survives, and longer than any record.
    const std::string deep = R"({"rawPuzzle":"AB","rawList":"AB","x":)" +
                             std::string(100'000, '[') + std::string(100'000, ']') + "}";
    const std::string huge =
        R"({"rawPuzzle":")" + std::string(puzzle_json::kMaxBytes, 'A') + R"(","rawList":"AB"})";
    // Both must come back as kCorruption, not as a crash. Looping over pointers avoids copying
    // these large strings into the list.
    for (const std::string* text : {&deep, &huge}) {
        PuzzleRecord record;
        EXPECT_EQ(puzzle_json::from_json(*text, record).code(), Status::Code::kCorruption);
    }
}

TEST(PuzzleJson, WritesAnyTextWithoutFailing) {
    // The literal is split after "\xff" because a hex escape takes every hex digit that follows,
    // and "B" is one.
    const PuzzleRecord record{
        "A\xff"
        "B\n",
        "\xc3",
        1,
        3,
        0,
        0,
        0,
        0.0};
    const std::string text = puzzle_json::to_json(record);
    PuzzleRecord back;
    ASSERT_TRUE(puzzle_json::from_json(text, back).ok()) << text;
    // Each invalid byte comes back as U+FFFD, the bytes ef bf bd, so text that is not UTF-8
    // changes on a round trip but can still be read.
    EXPECT_EQ(back.rawPuzzle,
              "A\xef\xbf\xbd"
              "B\n");
    EXPECT_EQ(back.rawList, "\xef\xbf\xbd");
    // A plain nlohmann::json object sorts its keys and would put "cols" first, so the writer has
    // to keep an order of its own.
    EXPECT_EQ(text.rfind(R"({"rawPuzzle":)", 0), 0U);
}

}  // namespace
}  // namespace lumenta
