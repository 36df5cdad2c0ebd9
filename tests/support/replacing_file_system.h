#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_system.h"

namespace lumenta::testing {

// The disk, except for files named in `replaced`: those read as the given text, or as missing
// when the text is none. Lets a test break one shipped file, such as "dc.json". While
// `fail_writes` is set, every write_atomic fails as on a full disk and changes nothing.
class ReplacingFileSystem final : public FileSystem {
  public:
    std::map<std::string, std::optional<std::string>> replaced;
    bool fail_writes = false;

    Status read(const std::filesystem::path& path, std::string& out) override;
    Status write_atomic(const std::filesystem::path& path, std::string_view data) override {
        if (fail_writes) return Status::io_error("no space left on device: " + path.string());
        return disk_.write_atomic(path, data);
    }
    Status rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        return disk_.rename(from, to);
    }
    bool exists(const std::filesystem::path& path) override;
    Status make_dirs(const std::filesystem::path& path) override { return disk_.make_dirs(path); }
    std::vector<std::string> list(const std::filesystem::path& dir) override {
        return disk_.list(dir);
    }

  private:
    DiskFileSystem disk_;
};

}  // namespace lumenta::testing
