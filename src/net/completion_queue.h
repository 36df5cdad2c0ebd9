#pragma once

#include <deque>
#include <unordered_map>
#include <utility>

#include "net/http_types.h"

namespace lumenta {

// The event-thread bookkeeping that every HTTP client shares: the callbacks of the requests
// still waiting, and the outcomes that wait for deliver(). Not thread-safe; event thread only.
class CompletionQueue final {
  public:
    // Registers a callback under a fresh id.
    RequestId add(HttpCallback callback);
    // Forgets a waiting request, delivered outcome or not. Returns whether it was waiting.
    bool cancel(RequestId id);
    // Queues the outcome of a waiting request. Ignored for ids that are not waiting or that
    // already have an outcome queued.
    void complete(RequestId id, HttpResponse response);
    // Runs the callbacks of the outcomes queued before the call, oldest first. If a callback
    // throws, the exception passes to the caller and the later outcomes stay queued.
    void deliver();
    // True while some registered request has not had its callback.
    bool busy() const { return !waiting_.empty(); }
    // True when `id` is registered and its callback has not run.
    bool waiting(RequestId id) const { return waiting_.contains(id); }

  private:
    struct Waiting {
        HttpCallback callback;
        bool completed = false;
    };

    std::uint64_t last_id_ = 0;
    std::unordered_map<RequestId, Waiting> waiting_;
    std::deque<std::pair<RequestId, HttpResponse>> ready_;
};

}  // namespace lumenta
