/*
 * Turns control-script text into checked commands in two steps that share no state:
 * read_script_line takes one bounded line off a stream, and parse_script_line makes a
 * ScriptCommand of it. The parser trims the line, cuts off the verb, finds its shape in a table,
 * then either keeps the rest as text or converts it to numbers and checks their ranges. An empty
 * result with an empty error means there was nothing to run; with a message it means the line was
 * refused.
 */
#include "engine/script/script_command.h"

#include <cmath>
#include <cstdlib>
#include <istream>
#include <map>

#include "engine/app/system_events.h"

namespace lumenta {
namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    // The carriage return goes too, so lines of a file with CRLF endings parse like any others.
    while (!s.empty() &&
           (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) {
        s.remove_suffix(1);
    }
    return s;
}

std::vector<std::string_view> split(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
        // The views point into s and are good only as long as its text lives; parse_script_line
        // also relies on their order matching its numbers.
        if (i > start) out.push_back(s.substr(start, i - start));
    }
    return out;
}

bool number(std::string_view token, double& out) {
    const std::string s(token);
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // The whole token must be a finite number: "12ms" stops at the m, "nan" parses but is not
    // finite, and "1e999" overflows to infinity.
    return end != s.c_str() && *end == '\0' && std::isfinite(out);
}

bool known_key(std::string_view name) {
    for (const char* k : kKeyNames) {
        if (name == k) return true;
    }
    return false;
}

}  // namespace

std::optional<ScriptCommand> parse_script_line(std::string_view raw, std::string& error) {
    error.clear();
    const std::string_view line = trim(raw);
    if (line.empty() || line.front() == '#') return std::nullopt;
    const std::size_t space = line.find_first_of(" \t");
    const std::string_view verb = line.substr(0, space);
    // A verb standing alone has no blank after it, and substr at npos would throw.
    const std::string_view rest = space == std::string_view::npos ? "" : trim(line.substr(space));

    using Kind = ScriptCommand::Kind;
    struct Shape {
        Kind kind;
        int min_numbers;
        int max_numbers;
        bool takes_text;
    };
    // The counts matter only where takes_text is false; with 0 and 0, "dump x" is refused as
    // having the wrong number of arguments.
    static const std::map<std::string_view, Shape> kShapes = {
        {"wait", {Kind::kWait, 1, 1, false}},     {"tap", {Kind::kTap, 2, 2, false}},
        {"tap-id", {Kind::kTapId, 0, 0, true}},   {"tap-text", {Kind::kTapText, 0, 0, true}},
        {"drag", {Kind::kDrag, 4, 5, false}},     {"type", {Kind::kType, 0, 0, true}},
        {"key", {Kind::kKey, 0, 0, true}},        {"shot", {Kind::kShot, 0, 0, true}},
        {"dump", {Kind::kDump, 0, 0, false}},     {"quit", {Kind::kQuit, 0, 0, false}},
        {"resize", {Kind::kResize, 2, 2, false}},
    };
    const auto it = kShapes.find(verb);
    if (it == kShapes.end()) {
        error = "unknown command: " + std::string(verb);
        return std::nullopt;
    }
    ScriptCommand cmd;
    cmd.kind = it->second.kind;
    if (it->second.takes_text) {
        // Only `type` may stand alone, giving empty text.
        if (rest.empty() && cmd.kind != Kind::kType) {
            error = std::string(verb) + " needs an argument";
            return std::nullopt;
        }
        cmd.text = std::string(rest);
        if (cmd.kind == Kind::kKey && !known_key(cmd.text)) {
            error = "unknown key: " + cmd.text;
            return std::nullopt;
        }
        return cmd;
    }
    const auto tokens = split(rest);
    const auto count = static_cast<int>(tokens.size());
    if (count < it->second.min_numbers || count > it->second.max_numbers) {
        error = std::string(verb) + ": wrong number of arguments";
        return std::nullopt;
    }
    for (const auto t : tokens) {
        double v = 0;
        if (!number(t, v)) {
            error = std::string(verb) + ": not a number: " + std::string(t);
            return std::nullopt;
        }
        cmd.numbers.push_back(v);
    }
    // The last number of a drag is a time only when there are five: "drag 0 0 0 -5" ends at a
    // negative y and passes, "drag 0 0 0 5 -5" is refused. Both verbs need at least one number, so
    // back() has something to return.
    if ((cmd.kind == Kind::kWait || cmd.kind == Kind::kDrag) && cmd.numbers.back() < 0 &&
        (cmd.kind == Kind::kWait || cmd.numbers.size() == 5)) {
        error = std::string(verb) + ": negative time";
        return std::nullopt;
    }
    // Each number within its bound; a refusal names the number as written and the bound.
    const auto within = [&](std::size_t i, double most, const char* unit) {
        if (std::fabs(cmd.numbers[i]) <= most) return true;
        error = std::string(verb) + ": " + std::string(tokens[i]) + " is beyond " +
                std::to_string(static_cast<long long>(most)) + unit;
        return false;
    };
    if (cmd.kind == Kind::kWait && !within(0, kMaxScriptWaitMs, " ms")) return std::nullopt;
    if (cmd.kind == Kind::kDrag && cmd.numbers.size() == 5 && !within(4, kMaxScriptDragMs, " ms"))
        return std::nullopt;
    if (cmd.kind == Kind::kTap || cmd.kind == Kind::kDrag) {
        // Stops before a drag's fifth number, which is a time and has its own bound.
        for (std::size_t i = 0; i < cmd.numbers.size() && i < 4; ++i) {
            if (!within(i, kMaxScriptCoordinate, " units either way")) return std::nullopt;
        }
    }
    if (cmd.kind == Kind::kResize) {
        for (std::size_t i = 0; i < 2; ++i) {
            const double side = cmd.numbers[i];
            // Whole sides in this range let the runner cast to int without loss: "8e2" passes as
            // 800, "800.5" does not.
            if (side < 1 || side > kMaxScriptScreenSide || side != std::floor(side)) {
                error = "resize: " + std::string(tokens[i]) +
                        " is not a whole number of pixels from 1 to " +
                        std::to_string(static_cast<long long>(kMaxScriptScreenSide));
                return std::nullopt;
            }
        }
    }
    return cmd;
}

ScriptLineRead read_script_line(std::istream& in, std::string& line) {
    line.clear();
    // The true keeps the sentry from skipping whitespace, which would swallow blank lines and put
    // the runner's line numbers out.
    std::istream::sentry ok(in, true);
    if (!ok) return ScriptLineRead::kEnd;
    std::streambuf* buffer = in.rdbuf();
    for (;;) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            // Reading straight from the buffer leaves the stream's state alone, so the end is
            // marked by hand; the next call then fails at the sentry and gives kEnd.
            in.setstate(std::ios::eofbit);
            return line.empty() ? ScriptLineRead::kEnd : ScriptLineRead::kLine;
        }
        if (c == '\n') return ScriptLineRead::kLine;
        // Tested after the line feed, so a line of exactly 65536 bytes still passes.
        if (line.size() >= kMaxScriptLineBytes) return ScriptLineRead::kTooLong;
        line.push_back(static_cast<char>(c));
    }
}

}  // namespace lumenta
