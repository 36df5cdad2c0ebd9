#include "base/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace lumenta {

FolderLock FolderLock::take(const std::filesystem::path& dir) {
    const std::filesystem::path path = dir / kFileName;
    // O_NOFOLLOW: a link planted at the lock's name is not opened (nor created through).
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        return {-1, State::kUnavailable,
                "cannot create " + path.string() + ": " + std::strerror(errno)};
    }
    // flock, not fcntl locks: those belong to the process, so a second lock taken inside the
    // same process would succeed silently; flock locks belong to the open file.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            return {-1, State::kHeldElsewhere, dir.string() + " is in use by another lumenta"};
        }
        return {-1, State::kUnavailable,
                "cannot lock " + path.string() + ": " + std::strerror(error)};
    }
    return {fd, State::kOwned, {}};
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      state_(std::exchange(other.state_, State::kUnavailable)),
      message_(std::move(other.message_)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        state_ = std::exchange(other.state_, State::kUnavailable);
        message_ = std::move(other.message_);
    }
    return *this;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace lumenta
