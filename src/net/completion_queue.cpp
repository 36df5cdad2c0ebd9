#include "net/completion_queue.h"

namespace lumenta {

RequestId CompletionQueue::add(HttpCallback callback) {
    const RequestId id{++last_id_};
    waiting_.emplace(id, Waiting{std::move(callback)});
    return id;
}

bool CompletionQueue::cancel(RequestId id) {
    return waiting_.erase(id) > 0;
}

void CompletionQueue::complete(RequestId id, HttpResponse response) {
    auto it = waiting_.find(id);
    if (it == waiting_.end() || it->second.completed) return;
    it->second.completed = true;
    ready_.emplace_back(id, std::move(response));
}

void CompletionQueue::deliver() {
    // Only what was queued before this call runs now, so a callback that posts again cannot
    // keep this loop going.
    for (std::size_t count = ready_.size(); count > 0 && !ready_.empty(); --count) {
        auto [id, response] = std::move(ready_.front());
        ready_.pop_front();
        auto it = waiting_.find(id);
        if (it == waiting_.end()) continue;  // cancelled after its outcome came in
        HttpCallback callback = std::move(it->second.callback);
        waiting_.erase(it);
        if (callback) callback(response);
    }
}

}  // namespace lumenta
