/*
 * Starts the two services and gates events on the attribution service's answer. That answer comes
 * back through on_attribution_started, which sets `started_`; events published before then are
 * dropped, not queued.
 */
#include "services/platform/analytics.h"

#include "services/platform_detection.h"

namespace lumenta {

Analytics::Analytics(AttributionService* attribution, AnalyticsService* analytics)
    : attribution_(attribution),
      analytics_(analytics),
      alive_(std::make_shared<Analytics*>(this)) {}

Analytics::~Analytics() {
    *alive_ = nullptr;
}

void Analytics::init(Options options) {
    // The stored options double as the mark that init has run. They are set before the services
    // start because the answer may arrive inside start() and reads them.
    if (options_) return;
    options_ = std::move(options);
    if (attribution_ != nullptr) {
        AttributionService::StartOptions start;
        if (const auto key = options_->analytics_ids.find(options_->platform);
            key != options_->analytics_ids.end()) {
            // A platform without an entry starts the service with an empty key.
            start.key = key->second;
        }
        start.hasUserConsent = options_->hasUserConsent;
        start.register_for_ad_attribution = true;
        attribution_->start(start, [alive = alive_](bool error) {
            if (*alive != nullptr) (*alive)->on_attribution_started(error);
        });
    }
    if (analytics_ != nullptr) analytics_->start();
}

void Analytics::on_attribution_started(bool error) {
    // An error leaves the layer unstarted; a repeated success does not set the customer id again.
    if (error || started_) return;
    if (options_->userId && !options_->userId->empty()) {
        attribution_->set_customer_user_id(*options_->userId);
    }
    started_ = true;
}

void Analytics::publishEvent(std::string_view name, const EventFields& fields) {
    if (!started_ || name.empty()) return;
    const std::string& platform = options_->platform;
    // The other stores have the attribution service only.
    if (platform != platform_text::kGoogle && platform != platform_text::kIos) return;
    if (analytics_ != nullptr) analytics_->logEvent(sent_event_name(name, fields));
}

}  // namespace lumenta
