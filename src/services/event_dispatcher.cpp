#include "services/event_dispatcher.h"

#include <algorithm>
#include <utility>

namespace lumenta {

EventDispatcher::EventDispatcher() : state_(std::make_shared<State>()) {}

EventDispatcher::~EventDispatcher() = default;

EventSubscription EventDispatcher::subscribe(AppEventName name, Handler handler) {
    const std::uint64_t id = state_->next_id++;
    state_->entries.push_back(std::make_shared<Entry>(Entry{id, name, std::move(handler)}));
    std::weak_ptr<State> weak = state_;
    return EventSubscription([weak, id] {
        const auto state = weak.lock();
        if (!state) return;
        auto& entries = state->entries;
        const auto it = std::find_if(entries.begin(), entries.end(),
                                     [id](const auto& entry) { return entry->id == id; });
        if (it == entries.end()) return;
        (*it)->active = false;
        entries.erase(it);
    });
}

void EventDispatcher::dispatch(const AppEvent& event) {
    const AppEventName name = event_name(event);
    // A snapshot, so that handlers may change the subscriptions while it is walked; each entry
    // is kept alive by it, so a handler that ends its own subscription is not destroyed while
    // it runs.
    std::vector<std::shared_ptr<Entry>> listeners;
    for (const auto& entry : state_->entries) {
        if (entry->name == name) listeners.push_back(entry);
    }
    for (const auto& entry : listeners) {
        if (entry->active) entry->handler(event);
    }
}

}  // namespace lumenta
