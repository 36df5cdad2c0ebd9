#pragma once

#include <functional>
#include <string>

namespace lumenta {

// The iOS prompt that asks the player whether the app may track them across apps. The answer's
// status ("authorized", "denied", ...) reaches the ad networks as it is given.
class TrackingAuthorization {
  public:
    // Called once, on the event thread, with the answer's status.
    using Answer = std::function<void(const std::string& status)>;

    virtual ~TrackingAuthorization() = default;
    virtual void request(Answer answer) = 0;
};

}  // namespace lumenta
