#pragma once

#include <optional>
#include <string_view>

namespace lumenta {

// The ways the crash drill ends the game on purpose, to check the crash reporter end to end:
// an invalid memory write (SIGSEGV), abort (SIGABRT), an exception that nothing catches, and a
// runaway recursion that overflows the stack. Only `lumenta --crash-drill KIND` reaches them.
enum class CrashDrill { kSegv, kAbort, kException, kOverflow };

// "segv", "abort", "exception" or "overflow"; none for any other text.
std::optional<CrashDrill> parse_crash_drill(std::string_view text);
// The names above, separated by spaces.
const char* crash_drill_names();

// Crashes the process the drill's way. Never returns.
[[noreturn]] void crash_on_purpose(CrashDrill drill);

}  // namespace lumenta
