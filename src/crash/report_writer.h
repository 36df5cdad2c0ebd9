#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <string_view>

#include "crash/breadcrumb_ring.h"

namespace lumenta {

// Everything a crash report needs, prepared before any crash so that writing one allocates
// nothing and opens no path: the "crashes" folder already open, the fixed texts copied into
// fixed storage.
struct CrashContext {
    static constexpr std::size_t kTextBytes = 64;
    // The open "crashes" folder; -1 when there is none.
    int folder_fd = -1;
    std::array<char, kTextBytes + 1> version{};
    std::array<char, kTextBytes + 1> platform{};
    // Set at the reporter's start, read by a handler at any moment.
    std::array<char, kTextBytes + 1> user{};
    const BreadcrumbRing* breadcrumbs = nullptr;
};

// Copies `text` into `out`, cut to kTextBytes, NUL-terminated.
void set_context_text(std::array<char, CrashContext::kTextBytes + 1>& out, std::string_view text);

// Writes one report into the context's folder: "crash-SECONDS-PID.tmp" first, then renamed to
// "crash-SECONDS-PID.txt" once whole, so that the next start never reads half a report. The
// reason is `reason` followed by `detail` (a control character of either becomes a space);
// the backtrace is `frames` symbolised. Only async-signal-safe calls: clock_gettime, getpid,
// openat, write, fsync, close, renameat and backtrace_symbols_fd. False when nothing could be
// written.
bool write_crash_report(const CrashContext& context, std::string_view reason,
                        std::string_view detail, void* const* frames, int frame_count) noexcept;

}  // namespace lumenta
