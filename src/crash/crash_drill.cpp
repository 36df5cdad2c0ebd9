#include "crash/crash_drill.h"

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

namespace lumenta {
namespace {

// Reads of volatile values keep the compiler from seeing through the write, the recursion and
// the throw.
// The address is in the first page, which is never mapped, but is not null: the undefined
// behaviour checker of a sanitizer build lets the store through to the real fault.
void write_through_null() {
    constexpr std::uintptr_t kUnmapped = 16;
    // NOLINTNEXTLINE(performance-no-int-to-ptr,cppcoreguidelines-pro-type-reinterpret-cast)
    int* volatile target = reinterpret_cast<int*>(kUnmapped);
    *target = 1;
}

int recurse(int depth, const volatile int& stop) {
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    if (stop != 0) return frame[0];
    return recurse(depth + 1, stop) + frame[0];
}

[[noreturn]] void throw_error() {
    throw std::runtime_error("crash drill: an exception nothing catches");
}

// An exception out of a function that promises none ends in std::terminate with the exception
// still current, as one that escapes a thread or a destructor does.
void call_without_exceptions(void (*const volatile& thrower)()) noexcept {
    thrower();
}

}  // namespace

std::optional<CrashDrill> parse_crash_drill(std::string_view text) {
    if (text == "segv") return CrashDrill::kSegv;
    if (text == "abort") return CrashDrill::kAbort;
    if (text == "exception") return CrashDrill::kException;
    if (text == "overflow") return CrashDrill::kOverflow;
    return std::nullopt;
}

const char* crash_drill_names() {
    return "segv abort exception overflow";
}

void crash_on_purpose(CrashDrill drill) {
    switch (drill) {
        case CrashDrill::kSegv:
            write_through_null();
            break;
        case CrashDrill::kAbort:
            std::abort();
        case CrashDrill::kException: {
            void (*const volatile thrower)() = throw_error;
            call_without_exceptions(thrower);
            break;
        }
        case CrashDrill::kOverflow: {
            const volatile int stop = 0;
            recurse(0, stop);
            break;
        }
    }
    // A fault that did not fault after all still ends the drill.
    std::raise(SIGSEGV);
    std::abort();
}

}  // namespace lumenta
