#include "net/curl/curl_http_client.h"

#include <utility>
#include <variant>

#include "net/curl/checked_url.h"
#include "net/curl/curl_transfer.h"

namespace lumenta {

CurlHttpClient::CurlHttpClient(std::function<void()> wake)
    : wake_(std::move(wake)), worker_(wake_) {}

CurlHttpClient::~CurlHttpClient() = default;

RequestId CurlHttpClient::post(HttpRequest request, HttpCallback callback) {
    const RequestId id = queue_.add(std::move(callback));
    if (!global_.ok()) {
        complete_now(id, HttpResponse::failure(HttpError::kNetwork, "HTTP transfers unavailable"));
        return id;
    }
    CheckedUrl url = CheckedUrl::check(request.url);
    if (!url.allowed()) {
        complete_now(id, HttpResponse::failure(HttpError::kRefused, url.refusal()));
        return id;
    }
    auto made = CurlTransfer::create(id, std::move(request), std::move(url));
    if (auto* response = std::get_if<HttpResponse>(&made)) {
        complete_now(id, std::move(*response));
    } else {
        worker_.submit(std::move(std::get<std::unique_ptr<CurlTransfer>>(made)));
    }
    return id;
}

void CurlHttpClient::cancel(RequestId id) {
    if (queue_.cancel(id)) worker_.abort(id);
}

void CurlHttpClient::deliver() {
    collect();
    queue_.deliver();
}

bool CurlHttpClient::busy() const {
    return queue_.busy();
}

void CurlHttpClient::collect() {
    for (auto& [id, response] : worker_.take_finished()) queue_.complete(id, std::move(response));
}

void CurlHttpClient::complete_now(RequestId id, HttpResponse response) {
    collect();
    queue_.complete(id, std::move(response));
    if (wake_) wake_();
}

}  // namespace lumenta
