#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lumenta {

// The attribution service that runs beside the analytics: it is started with the platform's
// key and the player's consent, says once whether it started, and is then told the player's id.
class AttributionService {
  public:
    struct StartOptions {
        // The key of this platform's app with the service.
        std::string key;
        bool hasUserConsent = true;
        // Registers the app for the ad networks' install attribution.
        bool register_for_ad_attribution = true;
    };
    // Called once, on the event thread, when the start is over; `error` when it failed.
    using StartedListener = std::function<void(bool error)>;

    virtual ~AttributionService() = default;
    virtual void start(const StartOptions& options, StartedListener on_started) = 0;
    // The player's id as the service's customer id.
    virtual void set_customer_user_id(std::string_view user_id) = 0;
};

// The analytics service itself: started after the attribution service, then sent bare event
// names (the app sends no parameters with them).
class AnalyticsService {
  public:
    virtual ~AnalyticsService() = default;
    virtual void start() = 0;
    virtual void logEvent(std::string_view name) = 0;
};

}  // namespace lumenta
