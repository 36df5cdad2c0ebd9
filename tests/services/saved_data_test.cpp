/*
 * Checks SavedData, a table of values that is loaded from savedData.json on first use, changed in
 * memory and written back whole by saving calls. All tests but the last run on MemoryFileSystem,
 * which counts reads and writes and can inject faults; a second SavedData on the same files plays
 * the next run. Content that could not be read is first moved to a numbered corrupt file, and if
 * that move fails the save is skipped. Values that could not be written stay in memory for the
 * next save. The last test repeats the keep-aside path in a real directory.
 */
#include "services/saved_data.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <vector>

#include "base/memory_file_system.h"
#include "services/saved_value_printer.h"

namespace lumenta {
namespace {

using nlohmann::json;
using Kind = SavedData::Notice::Kind;

const std::filesystem::path kDocs = "/docs";
const std::filesystem::path kFile = "/docs/savedData.json";
const std::filesystem::path kTemp = MemoryFileSystem::temp_path_for(kFile);

json file_json(const MemoryFileSystem& files, const std::filesystem::path& path = kFile) {
    const auto text = files.contents(path);
    // Parsing is told not to throw: a missing file gives a null value and broken text a discarded
    // one, so a comparison with an expected object fails instead of ending the test with an
    // exception.
    return text ? json::parse(*text, nullptr, false) : json();
}

class SavedDataTest : public ::testing::Test {
  protected:
    // Calling this again in a test simulates a restart, because the new object starts unloaded on
    // the same files. The callback captures the fixture, so notices from all objects opened here
    // land in one list.
    SavedData open() {
        return SavedData(files, kDocs,
                         [this](const SavedData::Notice& n) { notices.push_back(n.kind); });
    }

    MemoryFileSystem files;
    std::vector<Kind> notices;
};

TEST_F(SavedDataTest, ReadsTheFileOnceOnFirstUse) {
    files.put(kFile, R"({"darkMode":1})");
    SavedData saved = open();
    EXPECT_EQ(files.reads(kFile), 0u);

    EXPECT_EQ(saved.getValue("darkMode"), SavedValue(1));
    // Changes the file behind the object's back. The old value must still come back, since the
    // table in memory is what counts during a run.
    files.put(kFile, R"({"darkMode":0})");
    EXPECT_EQ(saved.getValue("darkMode"), SavedValue(1));
    saved.setValue("sound", 0, Save::kLater);
    EXPECT_EQ(files.reads(kFile), 1u);
}

TEST_F(SavedDataTest, GetValueWithoutAFileGivesNoneAndCreatesNothing) {
    SavedData saved = open();
    EXPECT_EQ(saved.getValue("darkMode"), std::nullopt);
    EXPECT_FALSE(files.exists(kFile));
    EXPECT_EQ(files.writes(kFile), 0u);
    EXPECT_TRUE(notices.empty());
}

TEST_F(SavedDataTest, OnlySavingCallsWriteAndTheyWriteTheWholeTable) {
    {
        SavedData saved = open();
        // The returned value is the one now in the table, even though nothing has been written
        // yet.
        EXPECT_EQ(saved.setValue("color", "ab1", Save::kLater), SavedValue("ab1"));
        EXPECT_FALSE(files.exists(kFile));
        saved.setValue("darkMode", 1, Save::kNow);
        // Saving darkMode also carries out color, which was set earlier with kLater.
        EXPECT_EQ(file_json(files), json::parse(R"({"color":"ab1","darkMode":1})"));

        saved.setValue("sound", 0, Save::kLater);
    }
    // A change that no saving call followed is lost with the run.
    SavedData next_run = open();
    EXPECT_EQ(next_run.getValue("color"), SavedValue("ab1"));
    EXPECT_EQ(next_run.getValue("sound"), std::nullopt);
}

TEST_F(SavedDataTest, ASaveThatWouldWriteTheSameBytesAgainWritesNothing) {
    {
        SavedData saved = open();
        saved.setValue("darkMode", 1, Save::kNow);
        saved.setValue("darkMode", 1, Save::kNow);
        EXPECT_EQ(files.writes(kFile), 1u);
        saved.setValue("darkMode", 0, Save::kNow);
        EXPECT_EQ(files.writes(kFile), 2u);
    }
    // A later run that read the file saves the same table without writing, and writes again
    // once a value changes.
    SavedData next_run = open();
    next_run.setValue("darkMode", 0, Save::kNow);
    EXPECT_EQ(files.writes(kFile), 2u);
    next_run.setValue("sound", 1, Save::kNow);
    EXPECT_EQ(files.writes(kFile), 3u);
    EXPECT_EQ(file_json(files), json::parse(R"({"darkMode":0,"sound":1})"));
}

TEST_F(SavedDataTest, NoneRemovesTheKey) {
    files.put(kFile, R"({"displayName":"Ana","level_en":2})");
    SavedData saved = open();
    // None as the new value removes the entry, so the file loses the key instead of holding a
    // null.
    EXPECT_EQ(saved.setValue("displayName", std::nullopt, Save::kNow), std::nullopt);
    EXPECT_EQ(saved.getValue("displayName"), std::nullopt);
    EXPECT_EQ(file_json(files), json::parse(R"({"level_en":2})"));
}

TEST_F(SavedDataTest, ValuesComeBackAsTheyWereSaved) {
    struct Case {
        const char* name;
        SavedValue value;
        const char* in_file;
    };
    const Case cases[] = {
        {"flag off", 0, "0"},
        {"flag on", 1, "1"},
        {"level", 12, "12"},
        {"negative", -3, "-3"},
        {"fraction", 2.5, "2.5"},
        {"large score", 123456789012LL, "123456789012"},
        {"number text", "1", R"("1")"},
        {"accented text", "Àngel", R"("Àngel")"},
    };
    {
        SavedData saved = open();
        // The case name doubles as the key, so each value gets its own entry in one shared file.
        for (const Case& c : cases) saved.setValue(c.name, c.value, Save::kNow);
    }
    const json written = file_json(files);
    SavedData next_run = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The dump shows the exact stored form: an integer written as 1.0, or the text "1" written
        // without quotes, would fail here even if it read back well.
        EXPECT_EQ(written[c.name].dump(), c.in_file);
        EXPECT_EQ(next_run.getValue(c.name), c.value);
    }
    EXPECT_EQ(next_run.getValue("flag on"), SavedValue(1));
    EXPECT_NE(next_run.getValue("number text"), SavedValue(1));
}

// Lists, objects and nulls can't be returned as a SavedValue, so they read as none, yet a save
// must write them back unchanged. Setting such a key replaces the entry, and setting it to none
// removes it.
TEST_F(SavedDataTest, EntriesOfOtherTypesAreKeptUntilReplaced) {
    files.put(kFile, R"({"a":[],"b":null,"c":[1,"x"],"d":{"e":{}},"n":1.5})");
    SavedData saved = open();
    for (const char* key : {"a", "b", "c", "d"})
        EXPECT_EQ(saved.getValue(key), std::nullopt) << key;
    EXPECT_EQ(saved.getValue("n"), SavedValue(1.5));

    saved.setValue("a", 0, Save::kNow);
    EXPECT_EQ(file_json(files),
              json::parse(R"({"a":0,"b":null,"c":[1,"x"],"d":{"e":{}},"n":1.5})"));
    saved.setValue("c", std::nullopt, Save::kNow);
    EXPECT_FALSE(file_json(files).contains("c"));
}

// Conversion of texts depends on the key: "1" becomes the number 1 for doNotSell but stays a text
// for color. Without that limit a displayName of "0" would turn into a number.
TEST_F(SavedDataTest, TheUsualWrongFormsOfOnOffValuesReadAsWhatTheyMean) {
    files.put(kFile, R"({"darkMode":true,"autoDarkMode":false,"sound":"0","doNotSell":"1",
                         "color":"1","displayName":"0","a":true,"childDirected":"yes"})");
    SavedData saved = open();
    EXPECT_EQ(saved.getValue("darkMode"), SavedValue(1));
    EXPECT_EQ(saved.getValue("autoDarkMode"), SavedValue(0));
    EXPECT_EQ(saved.getValue("sound"), SavedValue(0));
    EXPECT_EQ(saved.getValue("doNotSell"), SavedValue(1));
    EXPECT_EQ(saved.getValue("a"), SavedValue(1)) << "true means 1 whatever the key";
    EXPECT_EQ(saved.getValue("color"), SavedValue("1")) << "texts of other keys stay texts";
    EXPECT_EQ(saved.getValue("displayName"), SavedValue("0"));
    EXPECT_EQ(saved.getValue("childDirected"), SavedValue("yes")) << "no plain meaning";
}

// Loading only reports the problem and leaves the file alone; the move waits until a save is about
// to replace it. Every case must behave alike, whether the bytes are bad JSON, JSON that is not an
// object, empty or unreachable.
TEST_F(SavedDataTest, AnUnreadableFileIsKeptAsideBeforeTheNextSave) {
    struct Case {
        const char* name;
        const char* content;
        bool fail_reads;
    };
    const Case cases[] = {
        {"not JSON", R"({"level_en":3,)", false},      {"a JSON list", "[1,2]", false},
        {"a JSON text", R"("level")", false},          {"empty", "", false},
        {"cannot be read", R"({"level_en":3})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryFileSystem disk;
        std::vector<SavedData::Notice> seen;
        disk.put(kFile, c.content);
        disk.set_fail_reads(c.fail_reads);
        SavedData saved(disk, kDocs, [&seen](const SavedData::Notice& n) { seen.push_back(n); });

        EXPECT_EQ(saved.getValue("level_en"), std::nullopt);
        // This looks at the stored bytes directly, so it works even while reads are set to fail.
        EXPECT_EQ(disk.contents(kFile), c.content) << "reading alone must not touch the file";

        // Reads work again before the save, but the file must still go aside: its values were
        // never loaded, so writing the table over it would lose them.
        disk.set_fail_reads(false);
        saved.setValue("darkMode", 0, Save::kNow);
        EXPECT_EQ(disk.contents("/docs/savedData.json.corrupt-1"), c.content);
        EXPECT_EQ(file_json(disk), json::parse(R"({"darkMode":0})"));
        // One notice comes from the load and one from the save, and the second carries the path of
        // the kept copy.
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0].kind, Kind::kUnreadable);
        EXPECT_EQ(seen[1].kind, Kind::kKeptAside);
        EXPECT_EQ(seen[1].kept_as, "/docs/savedData.json.corrupt-1");

        // Only the first save after loading moves the file; later ones just write.
        saved.setValue("darkMode", 1, Save::kNow);
        EXPECT_EQ(disk.list(kDocs).size(), 2u);
    }
}

TEST_F(SavedDataTest, DeepOrHugeFilesAreUnreadableAndKeptAside) {
    // The brackets are balanced, so this is valid JSON that is refused for its depth alone. The
    // readable level_en in front is not rescued; the whole file counts as unreadable.
    const std::string deep =
        R"({"level_en":3,"x":)" + std::string(75'000, '[') + std::string(75'000, ']') + "}";
    // The padding alone is as long as the limit, so the JSON around it pushes the file just over.
    const std::string huge =
        R"({"level_en":3,"pad":")" + std::string(SavedData::kMaxFileBytes, 'a') + R"("})";
    for (const std::string* content : {&deep, &huge}) {
        MemoryFileSystem disk;
        disk.put(kFile, *content);
        std::vector<Kind> seen;
        SavedData saved(disk, kDocs,
                        [&seen](const SavedData::Notice& n) { seen.push_back(n.kind); });
        EXPECT_EQ(saved.getValue("level_en"), std::nullopt);
        saved.setValue("darkMode", 1, Save::kNow);
        EXPECT_EQ(disk.contents("/docs/savedData.json.corrupt-1"), *content);
        EXPECT_EQ(file_json(disk), json::parse(R"({"darkMode":1})"));
        EXPECT_EQ(seen, (std::vector<Kind>{Kind::kUnreadable, Kind::kKeptAside}));
    }
}

TEST_F(SavedDataTest, OneUnreadableValueCostsOnlyItsKey) {
    // Three different defects in one object: 1e400 is too large for a double, the byte e9 before a
    // closing quote is not valid UTF-8, and NaN is not JSON. The keys between and after them must
    // survive.
    const std::string content =
        "{\"level_en\":7,\"best\":1e400,\"displayName\":\"An\xe9\",\"uiLanguage\":\"ca\","
        "\"n\":NaN,\"list\":[1]}";
    files.put(kFile, content);
    SavedData saved = open();
    EXPECT_EQ(saved.getValue("level_en"), SavedValue(7));
    EXPECT_EQ(saved.getValue("uiLanguage"), SavedValue("ca"));
    for (const char* gone : {"best", "displayName", "n"})
        EXPECT_EQ(saved.getValue(gone), std::nullopt) << gone;
    // Three lost values give a single notice, not one each.
    EXPECT_EQ(notices, std::vector<Kind>{Kind::kSomeUnreadable});

    // The whole old file goes aside before the first save writes the readable keys back.
    saved.setValue("darkMode", 0, Save::kNow);
    EXPECT_EQ(files.contents("/docs/savedData.json.corrupt-1"), content);
    // The list is written back although getValue can't return it, while the three lost keys now
    // exist only in the copy kept aside.
    EXPECT_EQ(file_json(files),
              json::parse(R"({"darkMode":0,"level_en":7,"list":[1],"uiLanguage":"ca"})"));
}

TEST_F(SavedDataTest, AFailingSaveIsReportedUntilOneWorksAgain) {
    SavedData saved = open();
    files.set_read_only(true);
    saved.setValue("level_en", 2, Save::kNow);
    saved.setValue("level_en", 3, Save::kNow);
    EXPECT_TRUE(saved.saving_fails());
    files.set_read_only(false);
    saved.setValue("sound", 1, Save::kNow);
    EXPECT_FALSE(saved.saving_fails());
    saved.setValue("sound", 0, Save::kNow);
    // Both failures are reported, but success only once, on the first save that works; the final
    // save of sound adds nothing. That first good save also writes level_en 3, left over from the
    // failed attempts.
    EXPECT_EQ(notices,
              (std::vector<Kind>{Kind::kWriteFailed, Kind::kWriteFailed, Kind::kSavedAgain}));
    EXPECT_EQ(file_json(files), json::parse(R"({"level_en":3,"sound":0})"));
}

TEST_F(SavedDataTest, AKeptFileIsNeverOverwrittenByALaterOne) {
    files.put("/docs/savedData.json.corrupt-1", "first");
    files.put("/docs/savedData.json.corrupt-2", "second");
    files.put(kFile, "third");
    // No value was read before, so this single call loads the file, finds it unreadable, moves it
    // aside and saves. Numbers 1 and 2 are taken, so it gets 3.
    open().setValue("sound", 1, Save::kNow);
    EXPECT_EQ(files.contents("/docs/savedData.json.corrupt-1"), "first");
    EXPECT_EQ(files.contents("/docs/savedData.json.corrupt-2"), "second");
    EXPECT_EQ(files.contents("/docs/savedData.json.corrupt-3"), "third");
}

TEST_F(SavedDataTest, AFailedKeepAsideSkipsTheSaveInsteadOfOverwriting) {
    files.put(kFile, "garbage");
    SavedData saved = open();
    // The first rename of this save is the move aside. Writing after it failed would destroy the
    // only copy of the old content, so the save stops there.
    files.fail_next_rename();
    saved.setValue("sound", 1, Save::kNow);
    EXPECT_EQ(files.contents(kFile), "garbage");
    EXPECT_EQ(notices.back(), Kind::kKeepAsideFailed);

    // The second save tries the move again, and its table still holds sound from the skipped one.
    saved.setValue("color", "ab1", Save::kNow);
    EXPECT_EQ(files.contents("/docs/savedData.json.corrupt-1"), "garbage");
    EXPECT_EQ(file_json(files), json::parse(R"({"color":"ab1","sound":1})"));
}

TEST_F(SavedDataTest, AWriteTornHalfWayLeavesTheOldFileReadable) {
    files.put(kFile, R"({"level_en":4,"displayName":"Ana"})");
    SavedData saved = open();
    // The write stops after 10 bytes. They land in the temporary file, and the real one is
    // replaced only by a complete write.
    files.tear_next_write(10);
    saved.setValue("level_en", 5, Save::kNow);

    EXPECT_EQ(files.contents(kTemp)->size(), 10u);
    EXPECT_EQ(files.contents(kFile), R"({"level_en":4,"displayName":"Ana"})");
    EXPECT_EQ(notices, std::vector<Kind>{Kind::kWriteFailed});
    // A restart now finds the old table, not a broken file.
    MemoryFileSystem after_crash;
    after_crash.put(kFile, *files.contents(kFile));
    // The torn temporary file is copied too, to show that loading ignores it.
    after_crash.put(kTemp, *files.contents(kTemp));
    EXPECT_EQ(SavedData(after_crash, kDocs).getValue("level_en"), SavedValue(4));

    saved.setValue("sound", 1, Save::kNow);
    // A later successful save leaves no temporary file behind, and it writes the level_en 5 that
    // the torn one could not.
    EXPECT_FALSE(files.exists(kTemp));
    EXPECT_EQ(file_json(files), json::parse(R"({"displayName":"Ana","level_en":5,"sound":1})"));
}

TEST_F(SavedDataTest, AFailedWriteKeepsTheValueForTheNextSave) {
    const std::pair<const char*, std::function<void(MemoryFileSystem&)>> faults[] = {
        {"write fails", [](MemoryFileSystem& fs) { fs.fail_next_write(); }},
        {"read-only", [](MemoryFileSystem& fs) { fs.set_read_only(true); }},
    };
    for (const auto& [name, inject] : faults) {
        SCOPED_TRACE(name);
        MemoryFileSystem disk;
        disk.put(kFile, R"({"darkMode":0})");
        SavedData saved(disk, kDocs);
        // The fault is set only after the old file is in place, so it hits the save and not the
        // setup.
        inject(disk);
        saved.setValue("darkMode", 1, Save::kNow);
        EXPECT_EQ(disk.contents(kFile), R"({"darkMode":0})");
        EXPECT_EQ(saved.getValue("darkMode"), SavedValue(1));

        // Ends the lasting read-only fault; the one-time write fault of the other case is already
        // used up.
        disk.set_read_only(false);
        saved.setValue("sound", 0, Save::kNow);
        EXPECT_EQ(file_json(disk), json::parse(R"({"darkMode":1,"sound":0})"));
    }
}

TEST(SavedDataOnDisk, KeepsACorruptFileAsideAndSavesBesideIt) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "lumenta-saved-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and the path
    // may be copied into dir only afterwards. The unique name keeps parallel test runs apart.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir = pattern;
    DiskFileSystem disk;
    ASSERT_TRUE(disk.write_atomic(dir / "savedData.json", "{broken").ok());

    SavedData saved(disk, dir);
    saved.setValue("level_es", 2, Save::kNow);
    std::string kept;
    EXPECT_TRUE(disk.read(dir / "savedData.json.corrupt-1", kept).ok());
    EXPECT_EQ(kept, "{broken");
    EXPECT_EQ(SavedData(disk, dir).getValue("level_es"), SavedValue(2));
    // The exact list also proves that no temporary file is left on the disk.
    EXPECT_EQ(disk.list(dir),
              (std::vector<std::string>{"savedData.json", "savedData.json.corrupt-1"}));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace lumenta
