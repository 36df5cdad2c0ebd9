// The saved-data folder kept as one stored value (the browser build's local storage): every
// change is one whole new value, a refused one changes nothing, and a value that is not ours
// or not sound is never trusted.
#include "base/stored_file_system.h"

#include <gtest/gtest.h>

#include <sstream>

#include "base/memory_file_system.h"

namespace lumenta {
namespace {

// Stands for the browser's storage. `value` outlives the file systems built on it, as storage
// outlives a page, and `refuse` makes a change fail without touching what is stored.
class FakeStore final : public ValueStore {
  public:
    std::optional<std::string> get() override { return value; }
    bool set(const std::string& v) override {
        ++sets;
        if (refuse) return false;
        value = v;
        return true;
    }
    std::optional<std::string> value;
    bool refuse = false;
    int sets = 0;
};

class StoredFileSystemTest : public ::testing::Test {
  protected:
    // Each call reads the same store afresh, so making a second one is like opening the next page.
    StoredFileSystem make() { return StoredFileSystem("/documents", outside_, store_, log_); }

    MemoryFileSystem outside_;
    FakeStore store_;
    std::ostringstream log_;
};

TEST_F(StoredFileSystemTest, FilesSurviveIntoTheNextPageAndBinaryBytesStayExact) {
    // The length is given because the text begins with a zero byte, at which a string built from a
    // plain C string would end.
    const std::string binary("\0\xff\x80 saved\n\xc3", 10);
    {
        // The inner block destroys this one before the next is made, so `again` can know the files
        // only through the stored value.
        StoredFileSystem fs = make();
        ASSERT_TRUE(fs.make_dirs("/documents/puzzles").ok());
        ASSERT_TRUE(fs.write_atomic("/documents/progress.json", "{\"level\":3}").ok());
        ASSERT_TRUE(fs.write_atomic("/documents/puzzles/a.bin", binary).ok());
        ASSERT_TRUE(fs.write_atomic("/documents/puzzles/b.tmp", "x").ok());
        ASSERT_TRUE(fs.rename("/documents/puzzles/b.tmp", "/documents/puzzles/b.json").ok());
    }
    StoredFileSystem again = make();
    std::string out;
    ASSERT_TRUE(again.read("/documents/progress.json", out).ok());
    EXPECT_EQ(out, "{\"level\":3}");
    // The path is resolved before the lookup: the dot and the step out of puzzles and back lead to
    // "/documents/puzzles/a.bin".
    ASSERT_TRUE(again.read("/documents/./puzzles/../puzzles/a.bin", out).ok());
    EXPECT_EQ(out, binary);
    EXPECT_EQ(again.list("/documents/puzzles"), (std::vector<std::string>{"a.bin", "b.json"}));
    // Folders are left out of a listing, although exists knows them.
    EXPECT_EQ(again.list("/documents"), (std::vector<std::string>{"progress.json"}));
    EXPECT_TRUE(again.exists("/documents/puzzles"));
    EXPECT_FALSE(again.exists("/documents/puzzles/b.tmp"));
    EXPECT_EQ(again.read("/documents/none.json", out).code(), Status::Code::kNotFound);
}

TEST_F(StoredFileSystemTest, AChangeTheStoreRefusesIsNotMadeAndOutsideTheFolderNothingIsWritten) {
    StoredFileSystem fs = make();
    ASSERT_TRUE(fs.write_atomic("/documents/a.json", "old").ok());
    // Kept to compare byte for byte later, since a refused change must leave the stored value as
    // well as the files seen through `fs` as they were.
    const std::string before = *store_.value;
    store_.refuse = true;
    EXPECT_EQ(fs.write_atomic("/documents/a.json", "new").code(), Status::Code::kIoError);
    EXPECT_EQ(fs.rename("/documents/a.json", "/documents/b.json").code(), Status::Code::kIoError);
    std::string out;
    // The new text must not linger in memory after the refusal, or this page would show a save
    // that the next one does not have.
    ASSERT_TRUE(fs.read("/documents/a.json", out).ok());
    EXPECT_EQ(out, "old");
    EXPECT_FALSE(fs.exists("/documents/b.json"));
    EXPECT_EQ(*store_.value, before);
    store_.refuse = false;
    // Resources are read through the outside file system; nothing is written there.
    outside_.put("/resources/config.json", "{}");
    ASSERT_TRUE(fs.read("/resources/config.json", out).ok());
    EXPECT_EQ(out, "{}");
    EXPECT_FALSE(fs.write_atomic("/resources/config.json", "x").ok());
    // It starts with the folder's name but resolves to "/etc/passwd", so a check of the prefix
    // alone would let it through.
    EXPECT_FALSE(fs.write_atomic("/documents/../etc/passwd", "x").ok());
    EXPECT_FALSE(outside_.contents("/etc/passwd").has_value());
}

TEST_F(StoredFileSystemTest, AStoredValueThatIsNotASoundBundleIsSetAsideNotTrusted) {
    // Besides broken JSON these hold another bundle number, a file that is not text, characters
    // outside base64, padding after a full group of four, paths that lead out of the folder, and
    // nesting 100 deep.
    const std::string cases[] = {
        "not json",
        "[1,2]",
        R"({"bundle":2,"files":{}})",
        R"({"bundle":1,"files":{"a.json":5}})",
        R"({"bundle":1,"files":{"a.json":"@@@@"}})",
        R"({"bundle":1,"files":{"a.json":"YWJj="}})",
        R"({"bundle":1,"files":{"../outside.json":"YWJj"}})",
        R"({"bundle":1,"files":{"/etc/passwd":"YWJj"}})",
        std::string(100, '[') + std::string(100, ']'),
    };
    for (const std::string& value : cases) {
        SCOPED_TRACE(value);
        EXPECT_FALSE(StoredFileSystem::decode(value).has_value());
        store_.value = value;
        // Emptied for each case, so that the message found below belongs to this value and not to
        // the one before.
        log_.str("");
        // An unreadable value does not stop the file system from starting: it begins empty, and
        // says so in the log.
        StoredFileSystem fs = make();
        EXPECT_TRUE(fs.list("/documents").empty());
        EXPECT_NE(log_.str().find("not readable"), std::string::npos);
        // The first save replaces it with a sound one.
        ASSERT_TRUE(fs.write_atomic("/documents/a.json", "abc").ok());
        EXPECT_TRUE(StoredFileSystem::decode(*store_.value).has_value());
    }
    // The sound counterpart of the cases above: two bytes need one padding sign, so "YWI=" is
    // accepted and gives "ab".
    const auto ok = StoredFileSystem::decode(R"({"bundle":1,"files":{"a.json":"YWI="}})");
    ASSERT_TRUE(ok.has_value());
    EXPECT_EQ(ok->at("a.json"), "ab");
}

}  // namespace
}  // namespace lumenta
