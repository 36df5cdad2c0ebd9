#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "services/app_events.h"
#include "services/event_subscription.h"

namespace lumenta {

// The hub's event dispatcher: handlers subscribe to an event name and receive every event of
// that name, on the thread that dispatches it, in the order in which they subscribed.
//
// Handlers may subscribe, unsubscribe and dispatch from inside a handler:
// - a handler subscribed during a dispatch first hears the next event, not the current one;
// - a handler unsubscribed during a dispatch is not called again, not even later in the
//   same dispatch;
// - a nested dispatch runs to its end before the outer one goes on.
// An exception escaping a handler ends that dispatch and reaches the caller of dispatch.
class EventDispatcher final {
  public:
    using Handler = std::function<void(const AppEvent&)>;

    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Calls `handler` for every later event named `name` until the subscription ends.
    [[nodiscard]] EventSubscription subscribe(AppEventName name, Handler handler);

    // Hands `event` to the handlers of its name before it returns.
    void dispatch(const AppEvent& event);

  private:
    struct Entry {
        std::uint64_t id;
        AppEventName name;
        Handler handler;
        bool active = true;
    };
    struct State {
        std::vector<std::shared_ptr<Entry>> entries;
        std::uint64_t next_id = 1;
    };

    // Shared with the subscriptions through weak pointers, so that one outliving the
    // dispatcher finds nothing to remove.
    std::shared_ptr<State> state_;
};

}  // namespace lumenta
