#pragma once

#include <functional>
#include <string>
#include <utility>

namespace lumenta {

// Runs handlers so that an exception escaping one reaches the unhandled-error hook instead of
// ending the game. The hook is set once by the composition root.
class ErrorGuard final {
  public:
    using Hook = std::function<void(const std::string& message)>;

    void set_hook(Hook hook) { hook_ = std::move(hook); }

    template <typename F>
    void run(F&& f) noexcept {
        try {
            f();
        } catch (const std::exception& e) {
            report(e.what());
        } catch (...) {
            report("unknown error");
        }
    }

    void report(const std::string& message) noexcept {
        try {
            if (hook_) hook_(message);
        } catch (...) {
            // The hook itself failed; there is nobody left to tell.
        }
    }

  private:
    Hook hook_;
};

}  // namespace lumenta
