/*
 * Turns the text of a crash report file into a Report, and tells finished from unfinished reports
 * by file name. The parser goes line by line: header keys first, then breadcrumbs, then all that
 * follows the backtrace line, with each text cleaned before it is stored. Backtrace lines are
 * demangled before the cleaning, so the size bound applies to the longer, demangled text. The
 * functions share no state, but order_of may be given only names that is_report_name accepts.
 */
#include "crash/report_file.h"

#include <cxxabi.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "base/utf8.h"

namespace lumenta::report_file {
namespace {

namespace call = crash_report_call;

// An empty text is refused, so "crash--42.txt" is no report name and a time line without a value
// sets no time.
bool all_digits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

bool starts_with(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// `text` as valid UTF-8 without control characters (line feeds and tabs kept when `lines`),
// cut to `max_bytes` at a character boundary; `cut` tells whether it was.
std::string clean(std::string_view text, std::size_t max_bytes, bool lines, bool* cut = nullptr) {
    if (cut != nullptr) *cut = false;
    std::string out;
    out.reserve(text.size() < max_bytes ? text.size() : max_bytes);
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t size = utf8::char_size(text, i);
        std::string_view piece = text.substr(i, size);
        i += size;
        const auto c = static_cast<unsigned char>(piece[0]);
        // Control characters are the single bytes below 0x20 and 0x7F, and the two-byte forms C2
        // 80 to C2 9F.
        const bool control = piece.size() == 1 ? (c < 0x20U || c == 0x7FU)
                                               : (c == 0xC2U && piece.size() == 2 &&
                                                  static_cast<unsigned char>(piece[1]) <= 0x9FU);
        if (control && !(lines && (c == '\n' || c == '\t'))) piece = "?";
        if (!utf8::is_valid(piece)) piece = "?";
        // Tested after the replacement, so a "?" counts as one byte. A character is kept whole or
        // not at all: with 3 bytes left, a 4-byte one ends the text.
        if (out.size() + piece.size() > max_bytes) {
            if (cut != nullptr) *cut = true;
            break;
        }
        out.append(piece);
    }
    return out;
}

// The backtrace, cut at the last line end within the bound when it is too long.
std::string clean_backtrace(std::string_view text) {
    bool cut = false;
    std::string out = clean(text, call::kMaxBacktrace, true, &cut);
    if (cut) {
        const auto end = out.rfind('\n');
        if (end != std::string::npos) out.resize(end + 1);
    }
    return out;
}

// Longer mangled names are left as they are: the demangler recurses over a name's nesting.
constexpr std::size_t kMaxMangledBytes = 512;

// A line of the handler's backtrace, "file(symbol+0xoffset)[0xaddress]", with its symbol
// demangled ("lumenta::Engine::key(lumenta::KeyEvent const&)+0x20").
std::string demangled_line(std::string_view line) {
    const auto open = line.find('(');
    if (open == std::string_view::npos) return std::string(line);
    const auto end = line.find_first_of("+)", open + 1);
    if (end == std::string_view::npos) return std::string(line);
    const std::string mangled(line.substr(open + 1, end - open - 1));
    // A frame without a symbol, "file(+0x1234)[0xaddress]", gives an empty name here, and a plain
    // C name lacks the "_Z" prefix; both lines pass through unchanged.
    if (mangled.size() < 3 || mangled.size() > kMaxMangledBytes || mangled.rfind("_Z", 0) != 0) {
        return std::string(line);
    }
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), &std::free);
    if (status != 0 || name == nullptr) return std::string(line);
    // For "app(_Z3foov+0x20)[0x1]" this joins "app(", "foo()" and "+0x20)[0x1]".
    return std::string(line.substr(0, open + 1)) + name.get() + std::string(line.substr(end));
}

std::string demangled(std::string_view backtrace) {
    std::string out;
    out.reserve(backtrace.size());
    while (!backtrace.empty()) {
        const auto end = backtrace.find('\n');
        out += demangled_line(backtrace.substr(0, end));
        if (end == std::string_view::npos) break;
        out += '\n';
        backtrace.remove_prefix(end + 1);
    }
    return out;
}

// Takes one line off the front of `rest`, without its line feed. A last line that has no line feed
// is returned whole and leaves `rest` empty, which ends the loop in parse.
std::string_view next_line(std::string_view& rest) {
    const auto end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    return line;
}

}  // namespace

bool is_report_name(std::string_view name) {
    if (!starts_with(name, kNamePrefix) || name.size() <= kNamePrefix.size() + kNameSuffix.size() ||
        name.substr(name.size() - kNameSuffix.size()) != kNameSuffix) {
        return false;
    }
    const std::string_view middle =
        name.substr(kNamePrefix.size(), name.size() - kNamePrefix.size() - kNameSuffix.size());
    // Splits at the first dash, so a second one falls into the right half and fails the digit
    // test: "crash-1-2-3.txt" is refused.
    const auto dash = middle.find('-');
    return dash != std::string_view::npos && all_digits(middle.substr(0, dash)) &&
           all_digits(middle.substr(dash + 1));
}

// The pair compares by time first and process id second, as numbers: "crash-9-1.txt" comes before
// "crash-10-1.txt", which a comparison of the texts would reverse.
std::pair<std::uint64_t, std::uint64_t> order_of(std::string_view name) {
    // Digits beyond what fits only come from names no handler wrote; they sort last.
    const auto number = [](std::string_view digits) {
        std::uint64_t value = 0;
        for (char c : digits) {
            const auto digit = static_cast<std::uint64_t>(c - '0');
            // Tested before multiplying, since the product could wrap: 1844674407370955161
            // followed by 5 gives exactly the largest value; followed by 6 it is held at that same
            // value.
            if (value > (UINT64_MAX - digit) / 10) return UINT64_MAX;
            value = value * 10 + digit;
        }
        return value;
    };
    const std::string_view middle =
        name.substr(kNamePrefix.size(), name.size() - kNamePrefix.size() - kNameSuffix.size());
    const auto dash = middle.find('-');
    return {number(middle.substr(0, dash)), number(middle.substr(dash + 1))};
}

bool is_temp_name(std::string_view name) {
    return starts_with(name, kNamePrefix) && name.size() > kTempSuffix.size() &&
           name.substr(name.size() - kTempSuffix.size()) == kTempSuffix;
}

std::optional<call::Report> parse(std::string_view text) {
    if (text.size() > kMaxFileBytes) return std::nullopt;
    std::string_view rest = text;
    if (next_line(rest) != kFirstLine) return std::nullopt;
    call::Report report;
    bool has_time = false;
    enum class Section { kHeader, kBreadcrumbs } section = Section::kHeader;
    while (!rest.empty()) {
        const std::string_view line = next_line(rest);
        // Tested before the section, so this line ends the breadcrumbs too. A breadcrumb of the
        // same name has two spaces in front and does not match.
        if (line == "backtrace:") {
            report.backtrace = clean_backtrace(demangled(rest));
            break;
        }
        if (line == "breadcrumbs:") {
            section = Section::kBreadcrumbs;
            continue;
        }
        if (section == Section::kBreadcrumbs) {
            if (!starts_with(line, "  ") || line.size() == 2) continue;
            report.breadcrumbs.push_back(clean(line.substr(2), call::kMaxBreadcrumb, false));
            if (report.breadcrumbs.size() > call::kMaxBreadcrumbs) {
                report.breadcrumbs.erase(report.breadcrumbs.begin());
            }
            continue;
        }
        // Splits at the first ": ", so "reason: uncaught exception: bad" keeps its later colon in
        // the value. A line ending in a bare colon has no ": " and becomes the key whole, hence
        // "user:" beside "user" below.
        const auto colon = line.find(": ");
        const std::string_view key = line.substr(0, colon);
        const std::string_view value =
            colon == std::string_view::npos ? std::string_view{} : line.substr(colon + 2);
        if (key == "version" || key == "version:") {
            report.version = clean(value, call::kMaxShortField, false);
        } else if (key == "platform" || key == "platform:") {
            report.platform = clean(value, call::kMaxShortField, false);
        } else if (key == "user" || key == "user:") {
            report.user_id = clean(value, call::kMaxShortField, false);
        } else if (key == "reason" || key == "reason:") {
            report.reason = clean(value, call::kMaxReason, false);
        } else if (key == "time" && all_digits(value) && value.size() <= 12) {
            // At most twelve digits get here, so stoll can neither overflow nor throw.
            report.crashed_at = std::stoll(std::string(value));
            has_time = true;
        }
    }
    // Platform and user may be absent or empty; a key given twice keeps its last value.
    if (report.version.empty() || report.reason.empty() || !has_time) return std::nullopt;
    return report;
}

}  // namespace lumenta::report_file
