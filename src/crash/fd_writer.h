#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lumenta {

// Buffered writing of texts and numbers to a file descriptor with write(2) only: no
// allocation, no locks, no stdio, so that a signal handler may use it. Errors are dropped (a
// crash report that cannot be written has nowhere better to go); `failed()` tells of them.
class FdWriter final {
  public:
    explicit FdWriter(int fd) : fd_(fd) {}
    ~FdWriter() { flush(); }
    FdWriter(const FdWriter&) = delete;
    FdWriter& operator=(const FdWriter&) = delete;

    FdWriter& put(std::string_view text);
    FdWriter& put(char c);
    FdWriter& put_number(std::uint64_t value);
    // Writes out what is buffered.
    void flush();
    bool failed() const { return failed_; }

  private:
    int fd_;
    char buffer_[512];
    std::size_t used_ = 0;
    bool failed_ = false;
};

// The decimal digits of `value` into `out` (at least 21 bytes), NUL-terminated; returns the
// number of digits. Async-signal-safe.
std::size_t format_decimal(std::uint64_t value, char* out);

}  // namespace lumenta
