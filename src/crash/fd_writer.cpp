/*
 * Collects bytes in a fixed buffer and passes them to write(2) when it is full or flushed;
 * format_decimal touches no writer state, so it also serves callers that have no writer.
 */
#include "crash/fd_writer.h"

#include <unistd.h>

#include <cerrno>

namespace lumenta {

FdWriter& FdWriter::put(std::string_view text) {
    for (char c : text) put(c);
    return *this;
}

FdWriter& FdWriter::put(char c) {
    if (used_ == sizeof buffer_) flush();
    buffer_[used_++] = c;
    return *this;
}

FdWriter& FdWriter::put_number(std::uint64_t value) {
    char digits[24];
    format_decimal(value, digits);
    return put(std::string_view(digits));
}

void FdWriter::flush() {
    std::size_t done = 0;
    while (done < used_) {
        const ssize_t n = ::write(fd_, buffer_ + done, used_ - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failed_ = true;
            break;
        }
        // A write may take fewer bytes than asked: after 300 of 512, the next round sends the last
        // 212.
        done += static_cast<std::size_t>(n);
    }
    used_ = 0;
}

std::size_t format_decimal(std::uint64_t value, char* out) {
    char reversed[24];
    std::size_t n = 0;
    // Runs at least once, so that 0 gives "0".
    do {
        reversed[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (std::size_t i = 0; i < n; ++i) out[i] = reversed[n - 1 - i];
    out[n] = '\0';
    return n;
}

}  // namespace lumenta
