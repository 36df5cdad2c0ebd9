#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumenta {

// One request header: name and value. Values may be secrets (session tokens); the net layer
// never logs headers or bodies.
using HttpHeader = std::pair<std::string, std::string>;
using HttpHeaders = std::vector<HttpHeader>;

// An HTTP POST to send.
struct HttpRequest {
    std::string url;
    HttpHeaders headers;
    std::string body;
    // Limit for the whole exchange, connecting included; values below 1 ms count as 1 ms.
    std::chrono::milliseconds timeout{15000};
    // The longest answer body taken; a longer one ends the transfer as a kNetwork failure, so
    // that a server cannot make the game hold an endless answer in memory.
    std::size_t max_body_bytes = std::size_t{8} << 20;

    // A POST of `body` as JSON text with the header "Content-Type: application/json", which
    // replaces any Content-Type among `headers`. Never throws: bytes of strings that are not
    // UTF-8 are sent as U+FFFD.
    static HttpRequest json(std::string url, const nlohmann::json& body, HttpHeaders headers = {});

    // The value of the first header called `name` (compared without case), if any.
    std::optional<std::string> header(std::string_view name) const;
};

// Why a request got no answer from the server.
enum class HttpError {
    kNone,       // the server answered; see the status
    kTimeout,    // no complete answer within the request's time-out
    kRefused,    // not sent: bad URL, plain HTTP to another machine, a header that is not allowed
    kNetwork,    // connecting, TLS (certificate checks included) or the transfer failed
    kCancelled,  // the transfer was aborted before its answer was complete
};

// A stable name of an error ("none", "timeout", ...), for messages and test output.
std::string_view http_error_name(HttpError error);

// What came of a request: the server's status and body, or an error with a message that names
// no header or body content.
struct HttpResponse {
    int status = 0;  // 0 unless the server answered
    std::string body;
    HttpError error = HttpError::kNone;
    std::string message;

    static HttpResponse answer(int status, std::string body);
    static HttpResponse failure(HttpError error, std::string message);

    // True when the server answered (any status).
    bool answered() const { return error == HttpError::kNone && status != 0; }
    // True when the server answered with a 2xx status.
    bool ok() const { return answered() && status >= 200 && status < 300; }
    // The body parsed as JSON; nothing when it is empty or not valid JSON. Never throws.
    std::optional<nlohmann::json> json_body() const;
};

// Names one posted request; ids are never reused by a client. kNone is never handed out.
enum class RequestId : std::uint64_t { kNone = 0 };

// Receives the outcome of one request, on the event thread.
using HttpCallback = std::function<void(const HttpResponse&)>;

}  // namespace lumenta
