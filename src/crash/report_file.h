#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "protocol/crash_report_call.h"

// The crash report file: what the crash handler writes into the "crashes" folder of the
// documents directory, and the parser that the next start reads it back with. Line based:
//
//   lumenta crash report 1
//   version: 1.4.0
//   platform: other
//   user: 00000000000000A1        (empty before the first sign-in)
//   time: 1766534400              (seconds since the epoch)
//   reason: signal SIGSEGV
//   breadcrumbs:
//     initGlobal                  (two spaces, then one name; oldest first)
//   backtrace:
//   ...                           (every line to the end of the file)
//
// A file is written under a temporary name and renamed to "crash-SECONDS-PID.txt" once whole.
namespace lumenta::report_file {

inline constexpr std::string_view kFolder = "crashes";
inline constexpr std::string_view kFirstLine = "lumenta crash report 1";
inline constexpr std::string_view kNamePrefix = "crash-";
inline constexpr std::string_view kNameSuffix = ".txt";
inline constexpr std::string_view kTempSuffix = ".tmp";
// A longer file is none of ours.
inline constexpr std::size_t kMaxFileBytes = std::size_t{64} * 1024;

// True for the name of a finished report, "crash-" digits "-" digits ".txt".
bool is_report_name(std::string_view name);
// The time and the process id in a report's name, to sort reports by. REQUIRES:
// is_report_name(name).
std::pair<std::uint64_t, std::uint64_t> order_of(std::string_view name);
// True for the name of a report that was being written when the process died.
bool is_temp_name(std::string_view name);

// The report in `text`, or none when it is not a report file (no first line, no version, no
// reason or no time). The backtrace's symbols come out demangled. The file lies in a folder
// anyone may write to, so nothing in it is trusted: invalid UTF-8 and control characters
// become "?", texts are cut to the bounds of the report call at a character boundary (the
// backtrace at a line end), and only the last breadcrumbs up to that call's limit are kept.
std::optional<crash_report_call::Report> parse(std::string_view text);

}  // namespace lumenta::report_file
