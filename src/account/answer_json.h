#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "net/http_types.h"

// Reading the backend's answers, which are outside input: any shape must be handled.
namespace lumenta::answer_json {

// Bodies longer than this are not parsed at all.
inline constexpr std::size_t kMaxBodyBytes = std::size_t{1} << 20;
// Arrays and objects nested deeper than this are refused before parsing (the parser recurses).
inline constexpr int kMaxDepth = 64;

// The body parsed as a JSON object; none when the request got no answer, the body is too big,
// too deeply nested, not JSON (invalid UTF-8 included) or not an object. Never throws.
std::optional<nlohmann::json> object_body(const HttpResponse& response);
std::optional<nlohmann::json> object_of_text(std::string_view text);

// `data` of a success envelope {"code": 200, "data": {...}}; none for anything else.
const nlohmann::json* success_data(const nlohmann::json& body);

// The member `name` of `object` when it is a text, an object, an array or a whole number.
std::optional<std::string> text_at(const nlohmann::json& object, std::string_view name);
const nlohmann::json* object_at(const nlohmann::json& object, std::string_view name);
const nlohmann::json* array_at(const nlohmann::json& object, std::string_view name);
std::optional<std::int64_t> whole_at(const nlohmann::json& object, std::string_view name);

}  // namespace lumenta::answer_json
