/*
 * Reads JSON from text or files under a size and a depth limit. Each reader runs the flat scan of
 * check_json_bounds before the library parses anything, parses without exceptions, and writes to
 * the caller's `out` only on success. When a whole object fails to parse, read_json_object_members
 * cuts the text into members with the small scanners below and parses each one alone. No state is
 * shared between calls.
 */
#include "base/bounded_json.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "base/file_system.h"

namespace lumenta {
namespace {

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::size_t skip_space(std::string_view text, std::size_t pos) {
    while (pos < text.size() && is_space(text[pos])) ++pos;
    return pos;
}

// `pos` is at an opening quote; returns the index just past the closing one, or npos when the
// string never closes.
std::size_t end_of_string(std::string_view text, std::size_t pos) {
    // A backslash skips the character after it, so `\"` does not close the string. A text that
    // ends in a backslash runs past the end and gives npos.
    for (++pos; pos < text.size(); ++pos) {
        if (text[pos] == '\\') {
            ++pos;
        } else if (text[pos] == '"') {
            return pos + 1;
        }
    }
    return std::string_view::npos;
}

// From `pos`, the index of the ',' or '}' that ends an object member's value (outside strings
// and nested values), or npos when the text ends first.
std::size_t end_of_member_value(std::string_view text, std::size_t pos) {
    // Open arrays and objects inside the value. For `[1,{"a":2}],` from index 0 the depth goes 1,
    // 2, 1, 0, so the comma at index 2 is passed over and the one at 11 is returned.
    std::size_t depth = 0;
    while (pos < text.size()) {
        const char c = text[pos];
        if (c == '"') {
            pos = end_of_string(text, pos);
            if (pos == std::string_view::npos) return pos;
            continue;
        }
        // Tested before the depth is lowered, so a `}` at depth 0 ends the member instead of
        // closing a nested value. A stray `]` at depth 0 is passed over; it stays in the value's
        // text and makes that value fail to parse.
        if (depth == 0 && (c == ',' || c == '}')) return pos;
        if (c == '[' || c == '{') {
            ++depth;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
        ++pos;
    }
    return std::string_view::npos;
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
    return text;
}

template <typename Json>
Status parse_bounded(std::string_view text, Json& out, const JsonLimits& limits) {
    if (Status bounds = check_json_bounds(text, limits); !bounds.ok()) return bounds;
    // The last argument turns exceptions off: bad text gives a discarded value instead. Parsing
    // into a local keeps `out` as it was on failure.
    Json parsed = Json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded()) return Status::corruption("not valid JSON");
    out = std::move(parsed);
    return Status::success();
}

template <typename Json>
Status read_file_bounded(FileSystem& files, const std::filesystem::path& path, Json& out,
                         const JsonLimits& limits) {
    std::string text;
    // The one byte over the limit tells a file of exactly max_bytes, which is accepted, from a
    // longer one.
    if (Status s = files.read_prefix(path, limits.max_bytes + 1, text); !s.ok()) return s;
    if (text.size() > limits.max_bytes) {
        return Status::corruption(path.string() + " is larger than " +
                                  std::to_string(limits.max_bytes) + " bytes");
    }
    if (Status s = parse_bounded(text, out, limits); !s.ok()) {
        return Status::corruption(path.string() + ": " + s.message());
    }
    return Status::success();
}

}  // namespace

Status read_json_file(FileSystem& files, const std::filesystem::path& path, nlohmann::json& out,
                      const JsonLimits& limits) {
    return read_file_bounded(files, path, out, limits);
}

Status read_json_file(FileSystem& files, const std::filesystem::path& path,
                      nlohmann::ordered_json& out, const JsonLimits& limits) {
    return read_file_bounded(files, path, out, limits);
}

Status check_json_bounds(std::string_view text, const JsonLimits& limits) {
    if (text.size() > limits.max_bytes) {
        return Status::corruption("JSON text of " + std::to_string(text.size()) +
                                  " bytes, more than " + std::to_string(limits.max_bytes));
    }
    std::size_t depth = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                in_string = false;
            }
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            // With a max_depth of 2, `[[` passes and the third bracket of `[[[` fails.
            if (++depth > limits.max_depth) {
                return Status::corruption("JSON nested deeper than " +
                                          std::to_string(limits.max_depth) + " levels");
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            // The guard above keeps a stray closer from wrapping the unsigned depth. Closers are
            // not matched by kind; that is left to the parser.
            --depth;
        }
    }
    return Status::success();
}

Status read_json(std::string_view text, nlohmann::json& out, const JsonLimits& limits) {
    return parse_bounded(text, out, limits);
}

Status read_json(std::string_view text, nlohmann::ordered_json& out, const JsonLimits& limits) {
    return parse_bounded(text, out, limits);
}

// Tries the whole text first and goes member by member only when that fails. For `{"a":1,"b":NaN}`
// the values end at indexes 6 and 14; `out` becomes `{"a":1}` and `b` goes to bad_keys.
Status read_json_object_members(std::string_view text, nlohmann::json& out,
                                std::vector<std::string>& bad_keys, const JsonLimits& limits) {
    if (Status bounds = check_json_bounds(text, limits); !bounds.ok()) return bounds;
    // The common case: the whole text is sound.
    nlohmann::json whole = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (!whole.is_discarded()) {
        // Valid JSON of another kind, such as an array, has no members to rescue.
        if (!whole.is_object()) return Status::corruption("not a JSON object");
        out = std::move(whole);
        return Status::success();
    }
    const auto misshapen = [] { return Status::corruption("not shaped as a JSON object"); };
    std::size_t pos = skip_space(text, 0);
    if (pos >= text.size() || text[pos] != '{') return misshapen();
    pos = skip_space(text, pos + 1);
    // Members and bad keys are gathered aside, since the shape can still prove wrong at the last
    // character and `out` and bad_keys must then be unchanged.
    nlohmann::json members = nlohmann::json::object();
    std::vector<std::string> bad;
    if (pos < text.size() && text[pos] == '}') {
        ++pos;
    } else {
        for (;;) {
            // Each round must start at a key's quote, so a trailing comma, as in `{"a":NaN,}`,
            // makes the whole text misshapen.
            if (pos >= text.size() || text[pos] != '"') return misshapen();
            const std::size_t key_end = end_of_string(text, pos);
            if (key_end == std::string_view::npos) return misshapen();
            const std::string_view key_text = text.substr(pos, key_end - pos);
            pos = skip_space(text, key_end);
            if (pos >= text.size() || text[pos] != ':') return misshapen();
            const std::size_t value_end = end_of_member_value(text, pos + 1);
            if (value_end == std::string_view::npos) return misshapen();
            // May be empty, as for `a` in `{"a":,"b":1}`: the empty text fails to parse, so `a` is
            // a bad key and `b` is still read.
            const std::string_view value_text = trim(text.substr(pos + 1, value_end - pos - 1));
            const auto key =
                nlohmann::json::parse(key_text.begin(), key_text.end(), nullptr, false);
            auto value =
                nlohmann::json::parse(value_text.begin(), value_text.end(), nullptr, false);
            if (key.is_string() && !value.is_discarded()) {
                // A later good value replaces an earlier one of the same key. A later bad one does
                // not, so a key can be both in `out` and in bad_keys.
                members[key.get<std::string>()] = std::move(value);
            } else {
                // Cuts off the two quotes and leaves escapes as written, because the key itself
                // may be what failed to parse.
                bad.emplace_back(key_text.substr(1, key_text.size() - 2));
            }
            pos = value_end + 1;
            // `pos` is already past the delimiter, so value_end is what tells a closing brace from
            // a comma.
            if (text[value_end] == '}') break;
            pos = skip_space(text, pos);
        }
    }
    if (skip_space(text, pos) != text.size()) return misshapen();
    out = std::move(members);
    // Appends, so keys the caller already had in bad_keys stay.
    bad_keys.insert(bad_keys.end(), bad.begin(), bad.end());
    return Status::success();
}

}  // namespace lumenta
