#pragma once

#include <functional>
#include <memory>

#include "net/completion_queue.h"
#include "net/curl/curl_handles.h"
#include "net/curl/curl_library.h"
#include "net/curl/curl_worker.h"
#include "net/http_client.h"

namespace lumenta {

// The HTTP client of the game: libcurl's multi interface on one worker thread (CurlWorker),
// with the callbacks kept and run on the event thread. libcurl is opened, and the thread
// started, by the first request (see CurlLibrary); without libcurl every request fails as a
// network error.
//
// Policy: POST only; HTTPS with certificate and host-name checks; plain http only to loopback
// hosts (127.0.0.0/8, localhost, [::1]), anything else is refused with kRefused before any
// connection is made; redirects are returned to the caller, never followed; each request has
// its own time-out. Headers and bodies (which carry session tokens) are never logged.
class CurlHttpClient final : public HttpClient {
  public:
    // `wake` is called from the worker thread whenever outcomes are ready, and from post() for
    // a refusal; it must be thread-safe. The loop passes a function that wakes it so that it
    // calls deliver().
    explicit CurlHttpClient(std::function<void()> wake);
    // Stops and joins the worker. Requests not yet delivered are dropped without callbacks.
    ~CurlHttpClient() override;

    RequestId post(HttpRequest request, HttpCallback callback) override;
    void cancel(RequestId id) override;
    void deliver() override;
    bool busy() const override;

  private:
    // Moves the worker's finished outcomes into the queue, keeping their order.
    void collect();
    // Queues an outcome decided on this thread, after everything that finished before it.
    void complete_now(RequestId id, HttpResponse response);

    // libcurl and the worker over it, made together by the first request.
    struct Session {
        Session(std::unique_ptr<const CurlLibrary> library, std::function<void()> wake)
            : lib(std::move(library)), global(*lib), worker(*lib, std::move(wake)) {}
        std::unique_ptr<const CurlLibrary> lib;
        CurlGlobal global;
        CurlWorker worker;  // last: its thread stops before the members above go
    };
    // The session, made on first use; null when libcurl cannot be opened.
    Session* session();

    std::function<void()> wake_;
    CompletionQueue queue_;
    bool tried_ = false;
    std::unique_ptr<Session> session_;  // last: it stops before the members above go
};

}  // namespace lumenta
