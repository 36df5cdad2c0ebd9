#pragma once

#include "net/http_types.h"

namespace lumenta {

// Sends HTTP POST requests and hands their outcomes back on the event thread.
//
// Every member is called on the event thread only. A callback runs later, inside deliver(),
// never inside post(); each posted request gets exactly one callback unless it is cancelled or
// the client is destroyed first. A client must not be destroyed from inside one of its
// callbacks.
class HttpClient {
  public:
    virtual ~HttpClient() = default;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts `request`; `callback` later receives its outcome, a refusal included.
    virtual RequestId post(HttpRequest request, HttpCallback callback) = 0;
    // Drops a request that is still waiting: its callback never runs, even when its answer has
    // already arrived. Unknown or finished ids are ignored.
    virtual void cancel(RequestId id) = 0;
    // Runs the callbacks of the requests that have finished, in the order they finished.
    // Requests finishing while it runs (posted by a callback, say) wait for the next call.
    virtual void deliver() = 0;
    // True while some request has neither had its callback nor been cancelled.
    virtual bool busy() const = 0;

  protected:
    HttpClient() = default;
};

}  // namespace lumenta
