/*
 * Exercises the disk file system on real files in a temporary folder. The tests cover reading up
 * to a cap, and above all the promise of write_atomic: a reader finds the old text or the new one
 * whole, whether writers race, are killed half-way or fail. Leftover temporaries are cleaned up
 * separately, by remove_leftover_temporaries, and FolderLock keeps a second owner out of the
 * folder. Threads and forked processes are used because the promise has to hold across both.
 */
#include "base/file_system.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "base/folder_lock.h"

namespace lumenta {
namespace {

namespace fs = std::filesystem;

// Gives each test a new folder of its own and deletes it afterwards, so a test may compare the
// full listing of the folder.
class DiskFileSystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's in place, so it needs a string it may
        // change.
        std::string pattern = (fs::temp_directory_path() / "lumenta-files-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string read(const fs::path& path) {
        std::string text;
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns one.
        EXPECT_TRUE(disk.read(path, text).ok()) << path;
        return text;
    }

    DiskFileSystem disk;
    fs::path dir;
};

// A text of `n` copies of one letter, so that a mix of two writes shows.
std::string content(char letter, std::size_t n = 20000) {
    return std::string(n, letter);
}

bool is_whole(const std::string& text) {
    // Refuses a mix of two writes, a cut text and an empty one. The test for empty must stay
    // first, since front() needs at least one character.
    return !text.empty() && text == content(text.front(), text.size()) && text.size() == 20000;
}

TEST_F(DiskFileSystemTest, ReadPrefixGivesTheWholeFileUpToTheCapAndNoMore) {
    // Sizes around the cap and around the reader's chunks, with a text whose every byte differs
    // from its neighbours, so that a lost or doubled chunk shows.
    struct Case {
        std::size_t size;
        std::size_t cap;
    };
    const Case cases[] = {
        {0, 100},       {1, 100},          {99, 100},          {100, 100},
        {101, 100},     {200000, 1 << 20}, {1 << 20, 1 << 20}, {(1 << 20) + 7, 1 << 20},
        {300000, 70000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " bytes, cap " + std::to_string(c.cap));
        std::string text(c.size, '\0');
        // The letters repeat every 23 bytes, a length that divides no power of two. Losing a chunk
        // of such a size therefore shifts the letters after it: 65536 leaves a remainder of 9, so
        // an "a" would turn up where a "j" is missing.
        for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 23);
        const fs::path path = dir / "prefix.bin";
        ASSERT_TRUE(disk.write_atomic(path, text).ok());
        // Filled beforehand to show that the read replaces the text and does not append; for the
        // file of size 0 it must come back empty.
        std::string got = "left over";
        ASSERT_TRUE(disk.read_prefix(path, c.cap, got).ok());
        EXPECT_EQ(got, text.substr(0, c.cap));
    }
    std::string got;
    EXPECT_EQ(disk.read_prefix(dir / "missing", 10, got).code(), Status::Code::kNotFound);
}

TEST_F(DiskFileSystemTest, LinksAtTheFileOrAnOldTemporaryNameAreNeverWrittenThrough) {
    const fs::path file = dir / "savedData.json";
    const fs::path target = dir / "elsewhere.txt";
    ASSERT_TRUE(disk.write_atomic(target, "precious").ok());
    // The temporary name the saves once used, and the file itself, both linked to another file.
    fs::create_symlink(target, dir / "savedData.json.tmp");
    ASSERT_TRUE(disk.write_atomic(file, "first").ok());
    EXPECT_EQ(read(target), "precious");
    EXPECT_EQ(read(file), "first");

    // Removes the file proper, so that its name can be given to a link in the next line.
    fs::remove(file);
    fs::create_symlink(target, file);
    ASSERT_TRUE(disk.write_atomic(file, "second").ok());
    EXPECT_EQ(read(target), "precious");
    EXPECT_FALSE(fs::is_symlink(file)) << "the link itself is replaced, not its target";
    EXPECT_EQ(read(file), "second");
}

TEST_F(DiskFileSystemTest, FailuresLeaveTheOldFileAndNoTemporary) {
    const fs::path file = dir / "savedData.json";
    ASSERT_TRUE(disk.write_atomic(file, "old").ok());
    // A folder where the file should be: the rename fails.
    const fs::path blocked = dir / "blocked.json";
    // A file cannot be renamed over a folder, so the new text gets as far as its temporary and
    // fails at the last step.
    fs::create_directories(blocked / "inside");
    const Status s = disk.write_atomic(blocked, "new");
    EXPECT_EQ(s.code(), Status::Code::kIoError);
    EXPECT_NE(s.message().find("blocked.json"), std::string::npos) << s.message();
    EXPECT_FALSE(disk.write_atomic(dir / "no-such-folder" / "x.json", "new").ok());
    EXPECT_EQ(read(file), "old");
    // The folder "blocked.json" is not listed because list gives files. A temporary left by the
    // failed write would show up here.
    EXPECT_EQ(disk.list(dir), std::vector<std::string>{"savedData.json"});
}

TEST_F(DiskFileSystemTest, TwoWritersOfOneFileNeverMixOrEmptyIt) {
    const fs::path file = dir / "savedData.json";
    ASSERT_TRUE(disk.write_atomic(file, content('a')).ok());
    std::atomic<bool> stop{false};
    // Atomic because both writers may count a failure at the same time. `broken` below can be a
    // plain int: the reader thread alone changes it, and it is looked at after that thread is
    // joined.
    std::atomic<int> failures{0};
    std::vector<std::thread> writers;
    for (const char letter : {'b', 'c'}) {
        writers.emplace_back([&, letter] {
            DiskFileSystem own;
            for (int i = 0; i < 150; ++i) {
                if (!own.write_atomic(file, content(letter)).ok()) ++failures;
            }
        });
    }
    int broken = 0;
    std::thread reader([&] {
        DiskFileSystem own;
        while (!stop) {
            std::string text;
            if (!own.read(file, text).ok() || !is_whole(text)) ++broken;
        }
    });
    // The writers are joined before `stop` is set, so the reader keeps checking for as long as
    // anything is being written.
    for (auto& w : writers) w.join();
    stop = true;
    reader.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(broken, 0);
    EXPECT_EQ(disk.list(dir), std::vector<std::string>{"savedData.json"});
}

TEST_F(DiskFileSystemTest, AWriterKilledAtAnyMomentLeavesAWholeFile) {
    // A few hundred kills at random moments of a process that saves in a loop; the big drill
    // with thousands of kills of the whole game is tests/drills/kill_saves.py.
    const fs::path file = dir / "savedData.json";
    ASSERT_TRUE(disk.write_atomic(file, content('a')).ok());
    std::mt19937 random(7);
    std::uniform_int_distribution<int> delay_us(0, 3000);
    for (int kill = 0; kill < 200; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            DiskFileSystem own;
            // The loop has no end, so the child can never run on into the rest of the test; the
            // kill is its only way out. The letters go from b to z and round again, so
            // neighbouring saves always differ.
            for (char letter = 'b';; letter = letter == 'z' ? 'b' : static_cast<char>(letter + 1))
                (void)own.write_atomic(file, content(letter));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // The child has been waited for by now, so nothing is writing while the file is read and
        // whatever it holds is what the kill left.
        ASSERT_TRUE(is_whole(read(file))) << "after kill " << kill;
    }
    // A kill between creating a temporary and renaming it leaves that temporary behind. That is
    // allowed, so the folder is tidied before it is listed.
    DiskFileSystem::remove_leftover_temporaries(dir);
    EXPECT_EQ(disk.list(dir), std::vector<std::string>{"savedData.json"});
}

TEST_F(DiskFileSystemTest, LeftoverTemporariesAreRemovedAndNothingElse) {
    ASSERT_TRUE(disk.write_atomic(dir / "savedData.json", "{}").ok());
    ASSERT_TRUE(disk.write_atomic(dir / "savedData.json.corrupt-1", "x").ok());
    // Has the ".tmp-" part in its name that marks a temporary; the ".corrupt-1" copy above lacks
    // it and must stay.
    ASSERT_TRUE(disk.write_atomic(dir / "savedData.json.tmp-0123456789abcdef", "torn").ok());
    fs::create_directories(dir / "puzzles");
    ASSERT_TRUE(disk.write_atomic(dir / "puzzles" / "a.json.tmp-00", "kept").ok());
    DiskFileSystem::remove_leftover_temporaries(dir);
    EXPECT_EQ(disk.list(dir),
              (std::vector<std::string>{"savedData.json", "savedData.json.corrupt-1"}));
    EXPECT_TRUE(fs::exists(dir / "puzzles" / "a.json.tmp-00")) << "only the folder itself";
}

TEST_F(DiskFileSystemTest, OneOwnerOfAFolderAtATime) {
    FolderLock first = FolderLock::take(dir);
    ASSERT_TRUE(first.owned()) << first.message();
    // Asked for in the same process on purpose: a lock that belongs to the process, as POSIX fcntl
    // record locks do, would be granted a second time here.
    const FolderLock second = FolderLock::take(dir);
    EXPECT_EQ(second.state(), FolderLock::State::kHeldElsewhere);
    EXPECT_NE(second.message().find(dir.string()), std::string::npos) << second.message();

    // Another process sees the same, and a killed owner frees the folder.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child reports through its exit code, 0 for the expected refusal. _exit skips the
    // destructors and exit handlers that the child copied from the test process.
    if (child == 0)
        _exit(FolderLock::take(dir).state() == FolderLock::State::kHeldElsewhere ? 0 : 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    FolderLock moved = std::move(first);
    EXPECT_TRUE(moved.owned());
    // Assigning over an owning lock has to let the old one go, even when the new one could not be
    // taken. The last check proves it by taking the folder again.
    moved = FolderLock::take(dir / "no-such-folder");
    EXPECT_EQ(moved.state(), FolderLock::State::kUnavailable);
    EXPECT_TRUE(FolderLock::take(dir).owned()) << "the moved-over lock was released";
}

}  // namespace
}  // namespace lumenta
