/*
 * Connects callers on the event thread with the worker that runs the transfers. A post registers
 * its callback first, then either queues an outcome at once or submits a transfer. Callbacks run
 * only from deliver(), which first gathers the worker's finished outcomes, so even a refusal never
 * calls back from inside post().
 */
#include "net/curl/curl_http_client.h"

#include <utility>
#include <variant>

#include "net/curl/checked_url.h"
#include "net/curl/curl_transfer.h"

namespace lumenta {

CurlHttpClient::CurlHttpClient(std::function<void()> wake) : wake_(std::move(wake)) {}

CurlHttpClient::~CurlHttpClient() = default;

CurlHttpClient::Session* CurlHttpClient::session() {
    if (!tried_) {
        // Set before opening, so a failed attempt is not repeated and later posts fail straight
        // away.
        tried_ = true;
        if (auto lib = CurlLibrary::open()) {
            session_ = std::make_unique<Session>(std::move(lib), wake_);
        }
    }
    return session_.get();
}

RequestId CurlHttpClient::post(HttpRequest request, HttpCallback callback) {
    const RequestId id = queue_.add(std::move(callback));
    Session* s = session();
    if (s == nullptr || !s->global.ok()) {
        complete_now(id, HttpResponse::failure(HttpError::kNetwork, "HTTP transfers unavailable"));
        return id;
    }
    // The URL must be read here, before the request is moved into the transfer.
    CheckedUrl url = CheckedUrl::check(*s->lib, request.url);
    if (!url.allowed()) {
        complete_now(id, HttpResponse::failure(HttpError::kRefused, url.refusal()));
        return id;
    }
    auto made = CurlTransfer::create(*s->lib, id, std::move(request), std::move(url));
    if (auto* response = std::get_if<HttpResponse>(&made)) {
        complete_now(id, std::move(*response));
    } else {
        s->worker.submit(std::move(std::get<std::unique_ptr<CurlTransfer>>(made)));
    }
    return id;
}

void CurlHttpClient::cancel(RequestId id) {
    // The worker is told only if the id was still waiting. An outcome that it finishes anyway is
    // dropped later, as the queue no longer knows the id.
    if (queue_.cancel(id) && session_) session_->worker.abort(id);
}

void CurlHttpClient::deliver() {
    collect();
    queue_.deliver();
}

bool CurlHttpClient::busy() const {
    return queue_.busy();
}

void CurlHttpClient::collect() {
    if (!session_) return;
    for (auto& [id, response] : session_->worker.take_finished()) {
        queue_.complete(id, std::move(response));
    }
}

void CurlHttpClient::complete_now(RequestId id, HttpResponse response) {
    collect();
    queue_.complete(id, std::move(response));
    // The worker has no part in this outcome, so the loop must be woken from here.
    if (wake_) wake_();
}

}  // namespace lumenta
