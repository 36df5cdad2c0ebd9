/*
 * Keeps posted requests in memory and turns the answers a test gives into queued outcomes. post()
 * takes its id from queue_ and records it in posted_ and pending_. The other forms of answer() and
 * fail() all end in the one taking an HttpResponse, which alone completes a request.
 */
#include "net/fake_http_client.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace lumenta {

RequestId FakeHttpClient::post(HttpRequest request, HttpCallback callback) {
    const RequestId id = queue_.add(std::move(callback));
    posted_.push_back({id, std::move(request)});
    pending_.push_back(id);
    return id;
}

void FakeHttpClient::cancel(RequestId id) {
    if (!queue_.cancel(id)) return;
    cancelled_.push_back(id);
    std::erase(pending_, id);
}

std::vector<RequestId> FakeHttpClient::pending() const {
    return pending_;
}

const HttpRequest* FakeHttpClient::request(RequestId id) const {
    const auto it = std::find_if(posted_.begin(), posted_.end(),
                                 [id](const Posted& posted) { return posted.id == id; });
    // Points into posted_, so a later post() may reallocate the vector and leave the pointer
    // dangling.
    return it == posted_.end() ? nullptr : &it->request;
}

bool FakeHttpClient::cancelled(RequestId id) const {
    return std::find(cancelled_.begin(), cancelled_.end(), id) != cancelled_.end();
}

bool FakeHttpClient::answer(RequestId id, HttpResponse response) {
    // Erasing the id is also the test for it being pending, so a second answer to the same request
    // returns false without reaching queue_.
    if (std::erase(pending_, id) == 0) return false;
    queue_.complete(id, std::move(response));
    return true;
}

bool FakeHttpClient::answer(RequestId id, int status, std::string body) {
    return answer(id, HttpResponse::answer(status, std::move(body)));
}

bool FakeHttpClient::answer_json(RequestId id, int status, const nlohmann::json& body) {
    return answer(id, status, body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

bool FakeHttpClient::fail(RequestId id, HttpError error, std::string message) {
    return answer(id, HttpResponse::failure(error, std::move(message)));
}

}  // namespace lumenta
