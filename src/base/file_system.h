#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"

namespace lumenta {

// The operating system's files behind one narrow interface, so that tests can swap in an
// in-memory version or one that fails on purpose. Paths are plain std::filesystem paths.
class FileSystem {
  public:
    virtual ~FileSystem() = default;

    // Reads the whole file into `out`. NotFound when it does not exist, IoError otherwise.
    virtual Status read(const std::filesystem::path& path, std::string& out) = 0;

    // Reads at most `max_bytes` from the start of the file into `out` (less when the file is
    // shorter). The same errors as `read`; by default it reads the whole file and cuts it.
    virtual Status read_prefix(const std::filesystem::path& path, std::size_t max_bytes,
                               std::string& out);

    // Replaces the file's content with `data` so that readers see either the old content or
    // the new, never a mix: the data goes to a temporary file beside it, is flushed, and the
    // temporary file is renamed over the old one. On failure the old file is left untouched.
    // Two writers of one file never share a temporary file, and none follows a link.
    virtual Status write_atomic(const std::filesystem::path& path, std::string_view data) = 0;

    // Renames `from` to `to`, replacing `to` when it exists.
    virtual Status rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;

    virtual bool exists(const std::filesystem::path& path) = 0;

    // Creates the folder and any missing parents.
    virtual Status make_dirs(const std::filesystem::path& path) = 0;

    // Names of the plain files directly inside `dir`, sorted; empty when it does not exist.
    virtual std::vector<std::string> list(const std::filesystem::path& dir) = 0;
};

// The real files of this machine. write_atomic creates each temporary file under a name of its
// own, "<file>.tmp-<random>", exclusively (O_CREAT|O_EXCL, so an existing file or symbolic link
// of that name is never opened), and after the rename flushes the folder, so the rename itself
// survives a power cut.
class DiskFileSystem final : public FileSystem {
  public:
    Status read(const std::filesystem::path& path, std::string& out) override;
    Status read_prefix(const std::filesystem::path& path, std::size_t max_bytes,
                       std::string& out) override;
    Status write_atomic(const std::filesystem::path& path, std::string_view data) override;
    Status rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
    bool exists(const std::filesystem::path& path) override;
    Status make_dirs(const std::filesystem::path& path) override;
    std::vector<std::string> list(const std::filesystem::path& dir) override;

    // The part of a temporary file's name between the file's name and the random suffix.
    static constexpr std::string_view kTempInfix = ".tmp-";

    // Removes the temporary files that writers killed during write_atomic left in `dir`.
    // Call only while no other process writes there (while holding its FolderLock).
    static void remove_leftover_temporaries(const std::filesystem::path& dir);
};

}  // namespace lumenta
