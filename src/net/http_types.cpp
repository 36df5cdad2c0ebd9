/*
 * Builds requests and responses and converts their bodies to and from JSON. The two response
 * factories keep the outcomes apart: answer() leaves error at kNone, while failure() leaves status
 * at 0, and answered() relies on both.
 */
#include "net/http_types.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

namespace lumenta {
namespace {

// The sizes are compared first because std::equal is given no end for b and would read past a
// shorter one. The casts matter because std::tolower is undefined for negative char values.
bool same_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

HttpRequest HttpRequest::json(std::string url, const nlohmann::json& body, HttpHeaders headers) {
    HttpRequest request;
    request.url = std::move(url);
    // Removes every Content-Type whatever its case, "content-type" included, so that exactly one
    // is sent.
    std::erase_if(headers, [](const HttpHeader& h) { return same_name(h.first, "Content-Type"); });
    request.headers = std::move(headers);
    request.headers.emplace_back("Content-Type", "application/json");
    // Texts typed by the player may hold broken UTF-8; replacing it keeps dump() from throwing.
    request.body = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return request;
}

std::optional<std::string> HttpRequest::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (same_name(key, name)) return value;
    }
    return std::nullopt;
}

std::string_view http_error_name(HttpError error) {
    switch (error) {
        case HttpError::kNone:
            return "none";
        case HttpError::kTimeout:
            return "timeout";
        case HttpError::kRefused:
            return "refused";
        case HttpError::kNetwork:
            return "network";
        case HttpError::kCancelled:
            return "cancelled";
    }
    return "unknown";
}

HttpResponse HttpResponse::answer(int status, std::string body) {
    HttpResponse response;
    response.status = status;
    response.body = std::move(body);
    return response;
}

HttpResponse HttpResponse::failure(HttpError error, std::string message) {
    HttpResponse response;
    response.error = error;
    response.message = std::move(message);
    return response;
}

std::optional<nlohmann::json> HttpResponse::json_body() const {
    // The last argument turns exceptions off, so a syntax error yields a discarded value instead.
    // An empty body ends as nullopt, whereas the text "null" is valid and returns a JSON null.
    nlohmann::json parsed = nlohmann::json::parse(body, nullptr, false);
    if (parsed.is_discarded()) return std::nullopt;
    return parsed;
}

}  // namespace lumenta
