#pragma once

#include <functional>

namespace lumenta {

// The social-network service, which is told of the app's installation and of nothing else.
class SocialNetwork {
  public:
    // Called once, on the event thread, when the service is ready.
    using Ready = std::function<void()>;

    virtual ~SocialNetwork() = default;
    virtual void init(Ready on_ready) = 0;
    virtual void report_install() = 0;
};

}  // namespace lumenta
