#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "services/platform/analytics_service.h"
#include "services/platform/event_fields.h"

namespace lumenta {

// The analytics layer `analytics`: it starts the attribution service and then the analytics
// service, counts itself started only once the attribution service said it started without
// error, and from then on sends each event under its built name, on "google" and "ios" only.
// Either service may be missing (null), as on the desktop; the layer then sends nothing to it.
// Event thread only; the services must outlive the layer.
class Analytics final {
  public:
    struct Options {
        std::string platform;
        // The attribution service's key by platform value.
        std::map<std::string, std::string, std::less<>> analytics_ids;
        std::optional<std::string> userId;
        bool hasUserConsent = true;
    };

    Analytics(AttributionService* attribution, AnalyticsService* analytics);
    ~Analytics();
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    // Starts both services, once; a second call does nothing.
    void init(Options options);
    // Sends the event, when the layer is started and `name` is not empty.
    void publishEvent(std::string_view name, const EventFields& fields);
    // True once the attribution service reported its start without error.
    bool started() const { return started_; }

  private:
    void on_attribution_started(bool error);

    AttributionService* attribution_;
    AnalyticsService* analytics_;
    std::optional<Options> options_;
    bool started_ = false;
    // Cleared when the layer goes, so that a late answer of the service does nothing.
    std::shared_ptr<Analytics*> alive_;
};

}  // namespace lumenta
