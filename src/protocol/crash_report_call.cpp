/*
 * Writes a crash report as JSON and reads one back with every field checked. Decoding clears the
 * report, runs the plain texts through a table of bounds and character rules, then takes the
 * breadcrumbs and the crash time, and stops at the first problem. A failed decode can leave some
 * fields filled, so the report counts only when the Status is a success.
 */
#include "protocol/crash_report_call.h"

#include <cstdint>
#include <nlohmann/json.hpp>

#include "base/utf8.h"

namespace lumenta::crash_report_call {
namespace {

using nlohmann::json;

Status field_error(std::string_view field, std::string_view problem) {
    return Status::invalid_argument(std::string(field) + ": " + std::string(problem));
}

// What a text may hold besides valid UTF-8 without NUL.
enum class Allowed { kNoControls, kLinesAndTabs };

// The looser rule scans bytes: line feed and tab pass, while other bytes below 0x20, carriage
// return included, and 0x7F do not. The controls U+0080 to U+009F are C2 80 to C2 9F in UTF-8, so
// C2 85 is refused while C2 A0, the no-break space, passes.
bool has_forbidden_control(std::string_view text, Allowed allowed) {
    if (allowed == Allowed::kNoControls) return utf8::has_control_character(text);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c < 0x20U && c != '\n' && c != '\t') || c == 0x7FU) return true;
        if (c == 0xC2U && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80U && next <= 0x9FU) return true;
        }
    }
    return false;
}

// Takes the value itself instead of looking it up by key, so that list elements can use it too.
// `out` is written only once all tests have passed.
Status check_text(const json& value, std::string_view shown_name, std::size_t max_bytes,
                  Allowed allowed, std::string& out) {
    if (!value.is_string()) return field_error(shown_name, "must be a text");
    const auto& text = value.get_ref<const std::string&>();
    if (text.size() > max_bytes) {
        return field_error(shown_name, "longer than " + std::to_string(max_bytes) + " bytes");
    }
    if (!utf8::is_valid(text)) return field_error(shown_name, "must be valid UTF-8");
    if (text.find('\0') != std::string::npos) {
        return field_error(shown_name, "must not hold the NUL character");
    }
    if (has_forbidden_control(text, allowed)) {
        return field_error(shown_name, "must not hold control characters");
    }
    out = text;
    return Status::success();
}

// Absent and null are both errors, but an empty text passes, as UserId needs before the first
// sign-in.
Status text_field(const json& body, const char* name, std::size_t max_bytes, Allowed allowed,
                  std::string& out) {
    const auto it = body.find(name);
    if (it == body.end() || it->is_null()) return field_error(name, "missing");
    return check_text(*it, name, max_bytes, allowed, out);
}

}  // namespace

// Checks no bounds: a report with too long a text is still written, and then refused by decode.
json to_json(const Report& report) {
    return {{"Version", report.version},         {"Platform", report.platform},
            {"UserId", report.user_id},          {"Reason", report.reason},
            {"Breadcrumbs", report.breadcrumbs}, {"Backtrace", report.backtrace},
            {"CrashedAt", report.crashed_at}};
}

Status decode(const json& body, Report& out) {
    // Also empties the breadcrumb list, which is only appended to below; a reused report would
    // otherwise keep its old entries.
    out = Report{};
    if (!body.is_object()) return Status::invalid_argument("body: must be a JSON object");
    struct Text {
        const char* name;
        std::size_t max_bytes;
        Allowed allowed;
        std::string* out;
    };
    // Each row points at the member of `out` it fills. The order of the rows decides which error
    // is reported when several fields are wrong.
    const Text texts[] = {
        {"Version", kMaxShortField, Allowed::kNoControls, &out.version},
        {"Platform", kMaxShortField, Allowed::kNoControls, &out.platform},
        {"UserId", kMaxShortField, Allowed::kNoControls, &out.user_id},
        {"Reason", kMaxReason, Allowed::kNoControls, &out.reason},
        {"Backtrace", kMaxBacktrace, Allowed::kLinesAndTabs, &out.backtrace},
    };
    for (const Text& t : texts) {
        if (Status s = text_field(body, t.name, t.max_bytes, t.allowed, *t.out); !s.ok()) {
            return s;
        }
    }
    // Only these two texts must hold something; Platform, UserId and Backtrace may be empty.
    if (out.version.empty()) return field_error("Version", "empty");
    if (out.reason.empty()) return field_error("Reason", "empty");

    const auto crumbs = body.find("Breadcrumbs");
    if (crumbs == body.end() || crumbs->is_null()) return field_error("Breadcrumbs", "missing");
    if (!crumbs->is_array()) return field_error("Breadcrumbs", "must be a list");
    // Tested before the loop, so an overlong list is refused without reading its entries: 64 pass,
    // 65 do not.
    if (crumbs->size() > kMaxBreadcrumbs) {
        return field_error("Breadcrumbs", "more than " + std::to_string(kMaxBreadcrumbs));
    }
    for (const json& crumb : *crumbs) {
        std::string name;
        if (Status s =
                check_text(crumb, "Breadcrumbs[]", kMaxBreadcrumb, Allowed::kNoControls, name);
            !s.ok()) {
            return s;
        }
        if (name.empty()) return field_error("Breadcrumbs[]", "empty");
        out.breadcrumbs.push_back(std::move(name));
    }

    const auto at = body.find("CrashedAt");
    if (at == body.end() || at->is_null()) return field_error("CrashedAt", "missing");
    // Holds for signed and unsigned integers but not for floats, so 5.0 is refused.
    if (!at->is_number_integer()) return field_error("CrashedAt", "must be a whole number");
    // Seconds that the server can still count in microseconds.
    constexpr std::int64_t kLatest = INT64_MAX / 1'000'000;
    // An unsigned value is compared as unsigned, because a huge one read as int64 could turn
    // negative. The limit works out to 9223372036854 seconds: that value passes, and one more is
    // out of range.
    if (at->is_number_unsigned()
            ? at->get<std::uint64_t>() > static_cast<std::uint64_t>(kLatest)
            : (at->get<std::int64_t>() < 0 || at->get<std::int64_t>() > kLatest)) {
        return field_error("CrashedAt", "out of range");
    }
    out.crashed_at = at->get<std::int64_t>();
    return Status::success();
}

}  // namespace lumenta::crash_report_call
