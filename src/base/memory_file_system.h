#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_system.h"

namespace lumenta {

// A FileSystem held in memory, for tests. Faults can be injected to show how callers survive
// them: a write that fails before anything changes, a write torn half-way (the temporary file
// keeps part of the data, the target is untouched, as after a crash or a full disk), a failing
// rename, failing reads and a read-only mode. Folders exist when made or when a file lies
// below them. Paths are compared after lexical normalisation. Single-threaded.
class MemoryFileSystem final : public FileSystem {
  public:
    // The temporary file beside `path` that write_atomic fills before it renames it over `path`.
    // One name per file, where the disk version draws a new one for every write, so that tests
    // can find what a torn write left.
    static std::filesystem::path temp_path_for(const std::filesystem::path& path);

    Status read(const std::filesystem::path& path, std::string& out) override;
    Status write_atomic(const std::filesystem::path& path, std::string_view data) override;
    Status rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
    bool exists(const std::filesystem::path& path) override;
    Status make_dirs(const std::filesystem::path& path) override;
    std::vector<std::string> list(const std::filesystem::path& dir) override;

    // The next write_atomic fails with IoError and changes nothing.
    void fail_next_write() { fault_ = WriteFault::kFail; }
    // The next write_atomic leaves the first `bytes_kept` bytes (at most all of them) in the
    // temporary file, leaves the target untouched and fails with IoError.
    void tear_next_write(std::size_t bytes_kept);
    // The next rename fails with IoError and changes nothing.
    void fail_next_rename() { fail_next_rename_ = true; }
    // While set, every read fails with IoError (the file exists but cannot be read).
    void set_fail_reads(bool fail) { fail_reads_ = fail; }
    // While set, writes, renames and make_dirs fail with IoError; reads still work.
    void set_read_only(bool read_only) { read_only_ = read_only; }

    // Puts a file in place directly, bypassing faults and counters (test fixtures).
    void put(const std::filesystem::path& path, std::string data);
    // The file's content, or none when there is no such file.
    std::optional<std::string> contents(const std::filesystem::path& path) const;
    // How many times read or write_atomic was called for `path`, failed calls included.
    std::size_t reads(const std::filesystem::path& path) const;
    std::size_t writes(const std::filesystem::path& path) const;

  private:
    enum class WriteFault { kNone, kFail, kTear };

    static std::string key(const std::filesystem::path& path);
    bool is_dir(const std::string& key) const;

    std::map<std::string, std::string> files_;
    std::set<std::string> dirs_;
    std::map<std::string, std::size_t> reads_;
    std::map<std::string, std::size_t> writes_;
    WriteFault fault_ = WriteFault::kNone;
    std::size_t torn_bytes_ = 0;
    bool fail_next_rename_ = false;
    bool fail_reads_ = false;
    bool read_only_ = false;
};

}  // namespace lumenta
