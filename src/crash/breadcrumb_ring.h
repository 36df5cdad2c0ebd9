#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lumenta {

// The last breadcrumbs, kept in fixed storage so that a crash handler can read them without
// allocating: kSlots names of at most kMaxBytes bytes each, the oldest overwritten first.
// Written on the event thread only; a signal handler on any thread may read it at any moment
// (a name being overwritten just then may come out mixed, never out of bounds).
class BreadcrumbRing final {
  public:
    static constexpr std::size_t kSlots = 32;
    static constexpr std::size_t kMaxBytes = 63;

    // Keeps `name`, cut to kMaxBytes bytes at a character boundary; a control character
    // becomes "?" so that each name stays one line of a report.
    void push(std::string_view name);

    // How many names are kept (at most kSlots).
    std::size_t size() const;
    // The kept name `i`, oldest first, as a NUL-terminated text. REQUIRES: i < size().
    // Async-signal-safe.
    const char* at(std::size_t i) const;

    // The kept names, oldest first.
    std::vector<std::string> names() const;

  private:
    std::array<std::array<char, kMaxBytes + 1>, kSlots> slots_{};
    // Names pushed so far; the next goes to slot count % kSlots.
    std::atomic<std::size_t> count_{0};
};

}  // namespace lumenta
