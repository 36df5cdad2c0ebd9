#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"

namespace lumenta {

// The call that hands the backend one crash report of the game: the game sends it at the start
// after a crash, signed with the player's token; the server checks every field and stores it.
// Shared by both sides, so that both hold the same bounds.
namespace crash_report_call {

inline constexpr std::string_view kPath = "/Client/ReportCrash";

// Bounds of the fields, in bytes. A report past them is refused whole.
inline constexpr std::size_t kMaxShortField = 64;  // Version, Platform, UserId
inline constexpr std::size_t kMaxReason = 1024;
inline constexpr std::size_t kMaxBreadcrumbs = 64;
inline constexpr std::size_t kMaxBreadcrumb = 100;
inline constexpr std::size_t kMaxBacktrace = std::size_t{32} * 1024;

// One report; its JSON fields are the same names in upper camel case. Every text is valid
// UTF-8; the version, platform, user id, reason and each breadcrumb hold no control character,
// the backtrace none but line feeds and tabs.
struct Report {
    std::string version;
    std::string platform;
    // The player's id the reporter was started with; empty before the first sign-in.
    std::string user_id;
    // What ended the game: "signal SIGSEGV", "uncaught exception: ...".
    std::string reason;
    // Oldest first; none empty.
    std::vector<std::string> breadcrumbs;
    std::string backtrace;
    // Seconds since the epoch, at the crash.
    std::int64_t crashed_at = 0;
    friend bool operator==(const Report&, const Report&) = default;
};

// {"Version", "Platform", "UserId", "Reason", "Breadcrumbs": [...], "Backtrace", "CrashedAt"}.
nlohmann::json to_json(const Report& report);

// The report of a request body. invalid_argument, with a message that starts with the field's
// name, for a missing field, a wrong type, a text past its bound, invalid UTF-8 or a character
// the field may not hold; fields it does not know are ignored.
Status decode(const nlohmann::json& body, Report& out);

}  // namespace crash_report_call
}  // namespace lumenta
