#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_system.h"

namespace lumenta {

// One named value that is replaced whole: a browser's local storage entry, say.
class ValueStore {
  public:
    virtual ~ValueStore() = default;
    // The value, or nothing when none was stored (or it cannot be read).
    virtual std::optional<std::string> get() = 0;
    // Replaces the value in one step; false when it was refused (full, not allowed).
    virtual bool set(const std::string& value) = 0;
};

// The files of one folder kept as one value of a store, every change written as a whole new
// value, so that what is stored is always one consistent state: a change that the store
// refuses is not made, and a page closed mid-write loses at most that write. Paths outside the
// folder go to `outside` (the read-only resources, say). Single-threaded.
class StoredFileSystem final : public FileSystem {
  public:
    // The stored value is larger than anything the game saves; a larger one is not read.
    static constexpr std::size_t kMaxStoredBytes = std::size_t{16} << 20U;

    // Loads the folder's files from `store`; a value that is not a bundle of ours is left
    // alone (and replaced by the first write), and `log` is told once.
    // REQUIRES: `outside`, `store` and `log` outlive this.
    StoredFileSystem(std::filesystem::path root, FileSystem& outside, ValueStore& store,
                     std::ostream& log);

    Status read(const std::filesystem::path& path, std::string& out) override;
    Status write_atomic(const std::filesystem::path& path, std::string_view data) override;
    Status rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
    bool exists(const std::filesystem::path& path) override;
    Status make_dirs(const std::filesystem::path& path) override;
    std::vector<std::string> list(const std::filesystem::path& dir) override;

    // The bundle's text for `files` (relative paths to contents), and back. `decode` gives
    // nothing for a text that is not a well-formed bundle.
    static std::string encode(const std::map<std::string, std::string>& files);
    static std::optional<std::map<std::string, std::string>> decode(std::string_view text);

  private:
    // The path relative to the root, or nothing when it lies outside it.
    std::optional<std::string> inside(const std::filesystem::path& path) const;
    // Stores `files` and makes them the current ones; false when the store refused.
    bool commit(std::map<std::string, std::string> files);

    std::filesystem::path root_;
    FileSystem* outside_;
    ValueStore* store_;
    std::map<std::string, std::string> files_;
    std::set<std::string> dirs_;
};

}  // namespace lumenta
