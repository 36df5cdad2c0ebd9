/*
 * Keeps file contents in a sorted map from normalised path to bytes, with made folders in a set
 * beside it. Paths are turned into one key form before a lookup, so different spellings meet at
 * one entry. Faults are armed beforehand: a write or rename fault is spent by the next call that
 * reaches it, while failing reads and read-only mode last until switched off.
 */
#include "base/memory_file_system.h"

#include <algorithm>
#include <utility>

namespace lumenta {
namespace fs = std::filesystem;

fs::path MemoryFileSystem::temp_path_for(const fs::path& path) {
    return path.string() + ".tmp";
}

// Normalising keeps a trailing slash, so it is cut afterwards: "a/./b/" becomes "a/b/" and then
// "a/b". The root "/" stays whole.
std::string MemoryFileSystem::key(const fs::path& path) {
    std::string k = path.lexically_normal().generic_string();
    while (k.size() > 1 && k.back() == '/') k.pop_back();
    return k;
}

bool MemoryFileSystem::is_dir(const std::string& k) const {
    if (dirs_.count(k) > 0) return true;
    // The slash is needed for the search as well as the match: "a-b" sorts between "a" and "a/x",
    // so searching from "a" could stop at the sibling, while "a/" lands on "a/x".
    const std::string prefix = k == "/" ? k : k + "/";
    const auto below = [&](const std::string& other) { return other.rfind(prefix, 0) == 0; };
    const auto file_below = files_.lower_bound(prefix);
    if (file_below != files_.end() && below(file_below->first)) return true;
    const auto dir_below = dirs_.lower_bound(prefix);
    return dir_below != dirs_.end() && below(*dir_below);
}

Status MemoryFileSystem::read(const fs::path& path, std::string& out) {
    const std::string k = key(path);
    ++reads_[k];
    const auto it = files_.find(k);
    if (it == files_.end()) return Status::not_found(k);
    // Tested after the lookup, so a missing file still gives not_found while reads are failing.
    if (fail_reads_) return Status::io_error("injected read failure: " + k);
    out = it->second;
    return Status::success();
}

Status MemoryFileSystem::write_atomic(const fs::path& path, std::string_view data) {
    const std::string k = key(path);
    ++writes_[k];
    if (read_only_) return Status::io_error("read-only: " + k);
    // The exchange disarms the fault, so it hits one write. A write refused as read-only returns
    // earlier and leaves the fault armed.
    const WriteFault fault = std::exchange(fault_, WriteFault::kNone);
    if (fault == WriteFault::kFail) return Status::io_error("injected write failure: " + k);
    if (fault == WriteFault::kTear) {
        files_[key(temp_path_for(path))] = std::string(data.substr(0, torn_bytes_));
        return Status::io_error("injected torn write: " + k);
    }
    // A successful write also clears what an earlier torn write left behind.
    files_.erase(key(temp_path_for(path)));
    files_[k] = std::string(data);
    return Status::success();
}

void MemoryFileSystem::tear_next_write(std::size_t bytes_kept) {
    // One fault is held at a time, so this replaces a failure armed earlier and not yet spent.
    fault_ = WriteFault::kTear;
    torn_bytes_ = bytes_kept;
}

Status MemoryFileSystem::rename(const fs::path& from, const fs::path& to) {
    if (read_only_) return Status::io_error("read-only: " + key(to));
    if (std::exchange(fail_next_rename_, false)) {
        return Status::io_error("injected rename failure: " + key(from));
    }
    const auto it = files_.find(key(from));
    if (it == files_.end()) return Status::not_found(key(from));
    // Taking the content out and erasing the entry before inserting lets a file be renamed to
    // itself without loss.
    std::string data = std::move(it->second);
    files_.erase(it);
    files_[key(to)] = std::move(data);
    return Status::success();
}

bool MemoryFileSystem::exists(const fs::path& path) {
    const std::string k = key(path);
    return files_.count(k) > 0 || is_dir(k);
}

Status MemoryFileSystem::make_dirs(const fs::path& path) {
    const std::string k = key(path);
    if (files_.count(k) > 0) return Status::io_error("a file is in the way: " + k);
    // An existing folder succeeds even in read-only mode, because nothing has to change.
    if (is_dir(k)) return Status::success();
    if (read_only_) return Status::io_error("read-only: " + k);
    dirs_.insert(k);
    return Status::success();
}

std::vector<std::string> MemoryFileSystem::list(const fs::path& dir) {
    const std::string k = key(dir);
    std::vector<std::string> names;
    for (const auto& [name, data] : files_) {
        const fs::path file(name);
        // Comparing parents leaves out deeper files: for "a", "a/x" is listed and "a/b/x" is not.
        if (key(file.parent_path()) == k) names.push_back(file.filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

void MemoryFileSystem::put(const fs::path& path, std::string data) {
    files_[key(path)] = std::move(data);
}

std::optional<std::string> MemoryFileSystem::contents(const fs::path& path) const {
    const auto it = files_.find(key(path));
    if (it == files_.end()) return std::nullopt;
    return it->second;
}

std::size_t MemoryFileSystem::reads(const fs::path& path) const {
    const auto it = reads_.find(key(path));
    return it == reads_.end() ? 0 : it->second;
}

std::size_t MemoryFileSystem::writes(const fs::path& path) const {
    const auto it = writes_.find(key(path));
    return it == writes_.end() ? 0 : it->second;
}

}  // namespace lumenta
