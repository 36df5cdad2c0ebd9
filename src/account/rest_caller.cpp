/*
 * Builds the account's POSTs and tracks their ids from sending to answer, so that the destructor
 * can cancel whatever is still out; the callbacks hold a plain `this` and rely on that.
 */
#include "account/rest_caller.h"

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>

#include "account/answer_json.h"
#include "protocol/backend_calls.h"

namespace lumenta {

RestCaller::RestCaller(HttpClient& http, BackendAddress address)
    : http_(&http), address_(std::move(address)) {
    // Drops every trailing slash, so that an endpoint ending in `/` and a path starting with one
    // do not join as `//`.
    while (!address_.endpoint.empty() && address_.endpoint.back() == '/') {
        address_.endpoint.pop_back();
    }
}

RestCaller::~RestCaller() {
    for (const RequestId id : in_flight_) http_->cancel(id);
}

void RestCaller::post(std::string_view path, const nlohmann::json& body, const std::string& token,
                      std::function<void(const HttpResponse&)> done) {
    HttpHeaders headers;
    if (!token.empty()) headers.emplace_back(std::string(backend_calls::kTokenHeader), token);
    HttpRequest request =
        HttpRequest::json(address_.endpoint + std::string(path), body, std::move(headers));
    request.timeout = address_.timeout;
    request.max_answer_bytes = answer_json::kMaxBodyBytes;
    // The id is known only once post() returns; the callback runs later, in deliver().
    auto id = std::make_shared<RequestId>(RequestId::kNone);
    *id = http_->post(std::move(request),
                      [this, id, done = std::move(done)](const HttpResponse& response) {
                          // The id leaves the list before `done` runs, and no member is touched
                          // afterwards, so `done` may post again.
                          std::erase(in_flight_, *id);
                          done(response);
                      });
    in_flight_.push_back(*id);
}

}  // namespace lumenta
