#pragma once

#include <functional>

#include "net/completion_queue.h"
#include "net/curl/curl_handles.h"
#include "net/curl/curl_worker.h"
#include "net/http_client.h"

namespace lumenta {

// The HTTP client of the game: libcurl's multi interface on one worker thread (CurlWorker),
// with the callbacks kept and run on the event thread.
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

    std::function<void()> wake_;
    CurlGlobal global_;
    CompletionQueue queue_;
    CurlWorker worker_;  // last: its thread stops before the members above go
};

}  // namespace lumenta
