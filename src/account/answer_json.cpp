/*
 * Guards and reads JSON that comes from outside the program. A body first passes the size and
 * nesting checks, is then parsed without exceptions, and reaches the caller as an owned document.
 * The lookups work on that document: text_at and whole_at return copies, while object_at, array_at
 * and success_data return pointers into it, so the document must outlive them.
 */
#include "account/answer_json.h"

#include <cmath>

namespace lumenta::answer_json {
namespace {

// The deepest nesting of arrays and objects in `text`, brackets inside strings not counted;
// stops counting once past kMaxDepth.
bool nesting_within_limit(std::string_view text) {
    int depth = 0;
    bool in_string = false;
    bool escaped = false;
    for (const char c : text) {
        if (in_string) {
            // The character after a backslash is skipped whatever it is. In "\\" the second
            // backslash clears the flag, so the quote after it closes the string; in "\"" the
            // middle quote does not.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                in_string = false;
            }
            continue;
        }
        if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            // With kMaxDepth at 64, the 64th open bracket passes and the 65th ends the scan.
            if (++depth > kMaxDepth) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

}  // namespace

std::optional<nlohmann::json> object_of_text(std::string_view text) {
    // The size is tested first, so the nesting scan runs over at most kMaxBodyBytes characters.
    if (text.size() > kMaxBodyBytes || !nesting_within_limit(text)) return std::nullopt;
    // With exceptions turned off, a syntax error yields a discarded value, which the next line
    // tests for.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    return doc;
}

std::optional<nlohmann::json> object_body(const HttpResponse& response) {
    if (!response.answered()) return std::nullopt;
    return object_of_text(response.body);
}

const nlohmann::json* success_data(const nlohmann::json& body) {
    // Read through whole_at, so 200 and 200.0 both match, but the text "200" does not.
    const auto code = whole_at(body, "code");
    if (!code || *code != 200) return nullptr;
    return object_at(body, "data");
}

std::optional<std::string> text_at(const nlohmann::json& object, std::string_view name) {
    if (!object.is_object()) return std::nullopt;
    const auto it = object.find(name);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

const nlohmann::json* object_at(const nlohmann::json& object, std::string_view name) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(name);
    return it != object.end() && it->is_object() ? &*it : nullptr;
}

const nlohmann::json* array_at(const nlohmann::json& object, std::string_view name) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(name);
    return it != object.end() && it->is_array() ? &*it : nullptr;
}

std::optional<std::int64_t> whole_at(const nlohmann::json& object, std::string_view name) {
    if (!object.is_object()) return std::nullopt;
    const auto it = object.find(name);
    if (it == object.end()) return std::nullopt;
    if (it->is_number_integer()) return it->get<std::int64_t>();
    if (it->is_number_unsigned()) {
        const auto v = it->get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
        return static_cast<std::int64_t>(v);
    }
    if (it->is_number_float()) {
        const double v = it->get<double>();
        // 3.0 reads as 3, while 3.5 and -2.5 differ from their floor and are refused. The bound
        // lies below 2^53, where a double still holds whole numbers exactly, so the cast loses
        // nothing.
        if (!std::isfinite(v) || v != std::floor(v) || std::fabs(v) > 9.0e15) return std::nullopt;
        return static_cast<std::int64_t>(v);
    }
    return std::nullopt;
}

}  // namespace lumenta::answer_json
