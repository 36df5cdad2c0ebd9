#pragma once

#include <functional>
#include <string>

namespace lumenta {

// The platform's store-review prompt. Prepared once; its notices say when it can be shown
// (`status` "ready"). Showing it before then is up to the platform to ignore.
class ReviewPrompt {
  public:
    static constexpr const char* kStatusReady = "ready";
    // Receives each notice's `status`, on the event thread.
    using Listener = std::function<void(const std::string& status)>;

    virtual ~ReviewPrompt() = default;
    virtual void prepare(Listener listener) = 0;
    virtual void show() = 0;
};

}  // namespace lumenta
