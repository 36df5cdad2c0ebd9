#include "base/file_system.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace lumenta {
namespace fs = std::filesystem;

Status DiskFileSystem::read(const fs::path& path, std::string& out) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return Status::not_found(path.string());
    std::ifstream in(path, std::ios::binary);
    if (!in) return Status::io_error("cannot open " + path.string());
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return Status::io_error("cannot read " + path.string());
    out = std::move(buffer).str();
    return Status::success();
}

Status FileSystem::read_prefix(const fs::path& path, std::size_t max_bytes, std::string& out) {
    Status s = read(path, out);
    if (s.ok() && out.size() > max_bytes) out.resize(max_bytes);
    return s;
}

Status DiskFileSystem::read_prefix(const fs::path& path, std::size_t max_bytes, std::string& out) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return Status::not_found(path.string());
    std::ifstream in(path, std::ios::binary);
    if (!in) return Status::io_error("cannot open " + path.string());
    // The buffer grows with what the file holds, not to the cap: a cap of megabytes must not
    // cost a zeroed allocation of megabytes for a file of a few kilobytes. The size on disk is a
    // hint only (the file may change while it is read); one byte over it sees the end at once.
    const std::uintmax_t on_disk = fs::file_size(path, ec);
    std::size_t chunk =
        ec ? std::size_t{64} << 10U
           : static_cast<std::size_t>(std::min<std::uintmax_t>(on_disk, max_bytes) + 1);
    out.clear();
    while (out.size() < max_bytes) {
        const std::size_t want = std::min(chunk, max_bytes - out.size());
        const std::size_t had = out.size();
        out.resize(had + want);
        in.read(out.data() + had, static_cast<std::streamsize>(want));
        if (in.bad()) return Status::io_error("cannot read " + path.string());
        out.resize(had + static_cast<std::size_t>(in.gcount()));
        if (static_cast<std::size_t>(in.gcount()) < want) break;
        chunk = std::max<std::size_t>(chunk, std::size_t{64} << 10U);
    }
    return Status::success();
}

namespace {

// A name for a temporary file beside `path` that no other writer is using: 16 random hex digits.
fs::path random_temp_path(const fs::path& path) {
    std::uint64_t bits = 0;
#ifdef __EMSCRIPTEN__
    // The browser build's C library has the entropy call only under its portable name.
    const bool random_ok = ::getentropy(&bits, sizeof bits) == 0;
#else
    const bool random_ok = ::getrandom(&bits, sizeof bits, 0) == static_cast<ssize_t>(sizeof bits);
#endif
    if (!random_ok) {
        // No entropy at hand: the process id and the clock still tell writers apart, and
        // O_EXCL refuses a name that is taken anyway.
        bits =
            (static_cast<std::uint64_t>(::getpid()) << 32U) ^
            static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(bits));
    return path.string() + std::string(DiskFileSystem::kTempInfix) + hex;
}

// Creates a temporary file beside `path` for writing, exclusively; -1 with errno on failure.
int create_temp_file(const fs::path& path, fs::path& temp) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        temp = random_temp_path(path);
        const int fd =
            ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Flushes the folder that holds `path`, so that a rename in it is on the disk.
void sync_parent_folder(const fs::path& path) {
    const fs::path parent = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const int fd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    // Best effort: the new content is in place already, and some file systems refuse to flush
    // a folder; failing the write now would tell the caller the old content is still there.
    (void)::fsync(fd);
    ::close(fd);
}

}  // namespace

Status DiskFileSystem::write_atomic(const fs::path& path, std::string_view data) {
    fs::path temp;
    const int fd = create_temp_file(path, temp);
    if (fd < 0)
        return Status::io_error("cannot create " + temp.string() + ": " + std::strerror(errno));
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const std::string why = std::strerror(errno);
            ::close(fd);
            ::unlink(temp.c_str());
            return Status::io_error("cannot write " + temp.string() + ": " + why);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // The data must be on the disk before the rename makes it the file's content.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        ::unlink(temp.c_str());
        return Status::io_error("cannot flush " + temp.string());
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const std::string why = std::strerror(errno);
        ::unlink(temp.c_str());
        return Status::io_error("cannot replace " + path.string() + ": " + why);
    }
    sync_parent_folder(path);
    return Status::success();
}

void DiskFileSystem::remove_leftover_temporaries(const fs::path& dir) {
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.find(kTempInfix) != std::string::npos && it->is_regular_file(ec) &&
            !it->is_symlink(ec)) {
            fs::remove(it->path(), ec);
        }
    }
}

Status DiskFileSystem::rename(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    return ec ? Status::io_error(ec.message()) : Status::success();
}

bool DiskFileSystem::exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

Status DiskFileSystem::make_dirs(const fs::path& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    return ec ? Status::io_error(ec.message()) : Status::success();
}

std::vector<std::string> DiskFileSystem::list(const fs::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec)) names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace lumenta
