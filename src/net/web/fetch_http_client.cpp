/*
 * Sends POST requests through the page's fetch and hands back the answers when asked to. `post`
 * numbers a request, keeps its callback in `waiting_` and either starts the fetch or, for a
 * refused URL, queues a failure in `done_`; the browser's answer reaches `finished`, which queues
 * it too. Callbacks run from `deliver` alone, not from `post` or the browser's call. An id stays
 * in `waiting_` until its answer is delivered or it is cancelled, and an answer whose id has left
 * is dropped.
 */
#include "net/web/fetch_http_client.h"

#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>

#include "net/url_policy.h"
#include "net/web/fetch_js.h"

extern "C" {
// The browser's answer to one request; `body` is UTF-8 text.
EMSCRIPTEN_KEEPALIVE void lumenta_on_http_done(void* client, double id, int status, int error,
                                               const char* body) {
    static_cast<lumenta::FetchHttpClient*>(client)->finished(static_cast<std::uint64_t>(id), status,
                                                             error, body != nullptr ? body : "");
}
}

namespace lumenta {
namespace {

// The scheme and host of an absolute URL, split as the browser's parser splits them for the
// URLs the game makes; the host is empty when there is none.
UrlVerdict judge(const std::string& url) {
    const std::size_t colon = url.find("://");
    if (colon == std::string::npos || colon == 0) return UrlVerdict::kMalformed;
    const std::string scheme = url.substr(0, colon);
    std::string rest = url.substr(colon + 3);
    // The path is cut off before the '@' is looked for, since a path may hold one too:
    // `u@host:81/a@b` becomes `u@host:81`, then `host:81`, and the port goes last.
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const std::size_t at = rest.rfind('@'); at != std::string::npos) rest = rest.substr(at + 1);
    std::string host;
    bool zoned = false;
    // A bracketed IPv6 host has colons of its own, so it ends at the bracket: `[::1]:80` gives
    // `[::1]`, where a cut at the first colon would leave `[`.
    if (!rest.empty() && rest.front() == '[') {
        const std::size_t end = rest.find(']');
        if (end == std::string::npos) return UrlVerdict::kMalformed;
        host = rest.substr(0, end + 1);
        zoned = host.find('%') != std::string::npos;
    } else {
        host = rest.substr(0, rest.find(':'));
    }
    return judge_url(scheme, host, zoned);
}

HttpError error_of(int code) {
    switch (code) {
        case 0:
            return HttpError::kNone;
        case 1:
            return HttpError::kTimeout;
        case 4:
            return HttpError::kCancelled;
        case 5:
            return HttpError::kTooLarge;
        // Any code without a case of its own, 2 for instance, counts as a network failure.
        default:
            return HttpError::kNetwork;
    }
}

}  // namespace

FetchHttpClient::~FetchHttpClient() {
    // The page holds this object's pointer for each request under way, so each is cancelled before
    // the pointer dies. The callbacks are dropped uncalled.
    for (const auto& [id, callback] : waiting_) lumenta_web_http_cancel(static_cast<double>(id));
}

RequestId FetchHttpClient::post(HttpRequest request, HttpCallback callback) {
    const std::uint64_t id = next_++;
    waiting_.emplace(id, std::move(callback));
    const UrlVerdict verdict = judge(request.url);
    if (verdict != UrlVerdict::kAllowed) {
        // A refusal waits in the queue like a real answer, so the caller has its id before the
        // callback runs.
        done_.emplace_back(id, HttpResponse::failure(HttpError::kRefused, refusal_text(verdict)));
        return static_cast<RequestId>(id);
    }
    nlohmann::json headers = nlohmann::json::object();
    for (const auto& [name, value] : request.headers) headers[name] = value;
    const std::string headers_text =
        headers.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // A timeout of zero or less becomes 1.
    const auto timeout = std::max<std::int64_t>(1, request.timeout.count());
    lumenta_web_http_post(this, static_cast<double>(id), request.url.c_str(), headers_text.c_str(),
                          request.body.c_str(), static_cast<double>(timeout),
                          static_cast<double>(request.max_answer_bytes));
    return static_cast<RequestId>(id);
}

void FetchHttpClient::cancel(RequestId id) {
    const auto key = static_cast<std::uint64_t>(id);
    if (waiting_.erase(key) == 0) return;
    lumenta_web_http_cancel(static_cast<double>(key));
}

void FetchHttpClient::finished(std::uint64_t id, int status, int error, std::string body) {
    if (waiting_.count(id) == 0) return;
    const HttpError e = error_of(error);
    done_.emplace_back(id, e == HttpError::kNone
                               ? HttpResponse::answer(status, std::move(body))
                               : HttpResponse::failure(e, std::string(http_error_name(e))));
}

void FetchHttpClient::deliver() {
    std::deque<std::pair<std::uint64_t, HttpResponse>> ready;
    // The queue is emptied first, so a callback that posts a refused URL adds to the next delivery
    // and not to the deque being walked.
    ready.swap(done_);
    for (auto& [id, response] : ready) {
        const auto it = waiting_.find(id);
        if (it == waiting_.end()) continue;
        // The callback is taken out and its entry erased before the call, so it may post or cancel
        // freely, and its own request no longer counts in `busy`.
        HttpCallback callback = std::move(it->second);
        waiting_.erase(it);
        callback(response);
    }
}

}  // namespace lumenta
