#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumenta {

// The crash reporter as the hub sees it: started once during the start-up sequence, then
// handed the breadcrumbs the screens leave. The desktop build's reporter writes a report of a
// fatal signal or an uncaught exception into the documents folder; tests use a fake.
class CrashReporter {
  public:
    struct StartOptions {
        // The player's id with the analytics services; none on a first start.
        std::optional<std::string> userId;
        std::string name;
        std::string email;
        bool debug = false;
    };

    virtual ~CrashReporter() = default;

    virtual void start(const StartOptions& options) = 0;
    // Keeps `name` among the last breadcrumbs, which a crash report carries.
    virtual void leaveBreadcrumb(std::string_view name) = 0;
    // The breadcrumbs kept now, oldest first (for the state dump).
    virtual std::vector<std::string> recent_breadcrumbs() const = 0;
};

}  // namespace lumenta
