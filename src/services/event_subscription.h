#pragma once

#include <functional>
#include <utility>

namespace lumenta {

// One subscription to the hub's event dispatcher. Unsubscribes when destroyed or reset, also
// from inside a handler; a subscription that outlives its dispatcher does nothing. Move-only;
// an empty one does nothing.
class EventSubscription final {
  public:
    EventSubscription() = default;
    explicit EventSubscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    EventSubscription(EventSubscription&& other) noexcept
        : cancel_(std::exchange(other.cancel_, {})) {}
    EventSubscription& operator=(EventSubscription&& other) noexcept {
        if (this != &other) {
            reset();
            cancel_ = std::exchange(other.cancel_, {});
        }
        return *this;
    }
    EventSubscription(const EventSubscription&) = delete;
    EventSubscription& operator=(const EventSubscription&) = delete;
    ~EventSubscription() { reset(); }

    // Unsubscribes now; later calls do nothing.
    void reset() {
        if (auto cancel = std::exchange(cancel_, {})) cancel();
    }
    bool active() const { return static_cast<bool>(cancel_); }

  private:
    std::function<void()> cancel_;
};

}  // namespace lumenta
