#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace lumenta {

// Lets one process at a time own a folder, such as the documents folder whose saved data two
// running games would otherwise write over each other. The lock is an advisory lock on the file
// kFileName inside the folder; the system drops it when the owner ends, even when killed, so a
// crash never leaves the folder locked. Move-only; the lock is held until destruction.
class FolderLock final {
  public:
    static constexpr std::string_view kFileName = ".lumenta.lock";

    enum class State {
        kOwned,          // this process holds the lock
        kHeldElsewhere,  // another process holds it
        kUnavailable,    // the lock file cannot be made (a read-only folder, say)
    };

    // Tries once to take the lock of `dir`, without waiting. REQUIRES: `dir` exists for kOwned.
    static FolderLock take(const std::filesystem::path& dir);

    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    State state() const { return state_; }
    bool owned() const { return state_ == State::kOwned; }
    // Why the lock is not owned; empty when it is.
    const std::string& message() const { return message_; }

  private:
    FolderLock(int fd, State state, std::string message)
        : fd_(fd), state_(state), message_(std::move(message)) {}

    int fd_ = -1;
    State state_ = State::kUnavailable;
    std::string message_;
};

}  // namespace lumenta
