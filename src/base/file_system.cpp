#include "base/file_system.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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
    out.assign(max_bytes, '\0');
    in.read(out.data(), static_cast<std::streamsize>(max_bytes));
    if (in.bad()) return Status::io_error("cannot read " + path.string());
    out.resize(static_cast<std::size_t>(in.gcount()));
    return Status::success();
}

Status DiskFileSystem::write_atomic(const fs::path& path, std::string_view data) {
    const fs::path temp = path.string() + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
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
        ::unlink(temp.c_str());
        return Status::io_error("cannot replace " + path.string());
    }
    return Status::success();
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
