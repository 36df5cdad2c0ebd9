#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "services/event_dispatcher.h"
#include "services/platform/ad_adapter.h"
#include "services/platform/ads.h"
#include "services/platform/analytics.h"
#include "services/platform/analytics_service.h"
#include "services/platform/crash_reporter.h"
#include "services/platform/event_fields.h"
#include "services/platform/review_prompt.h"
#include "services/platform/social_network.h"
#include "services/platform/tracking_authorization.h"
#include "services/privacy_flags.h"
#include "services/saved_data.h"

namespace lumenta {

// The outside services of the platform beside the crash reporter, each null where the build
// has none (the desktop has neither analytics nor a review prompt). Owned by the composition
// root; they outlive the hub.
struct OutsideServices {
    AttributionService* attribution = nullptr;
    AnalyticsService* analytics = nullptr;
    ReviewPrompt* review_prompt = nullptr;
    TrackingAuthorization* tracking = nullptr;
    SocialNetwork* social_network = nullptr;
};

// The hub's platform services: the crash reporter with its breadcrumbs, the review prompt and
// the social network, started by the start-up sequence, and the secondary services (analytics
// and ads), started once per run by the first of their triggers. None of them holds up the
// game, and an operation whose service has not started does nothing. Event thread only.
class PlatformServices final {
  public:
    struct Deps {
        // Null: the build has no crash reporter, and breadcrumbs go nowhere.
        CrashReporter* crash_reporter = nullptr;
        OutsideServices outside;
        SavedData& saved;
        PrivacyFlags& privacy;
        EventDispatcher& events;
        std::ostream& log;
        // The platform value, fixed when the hub loads.
        std::string platform;
        // Read when they are needed: the hub's vendor and backend id change during the start.
        std::function<std::string()> vendor;
        std::function<std::optional<std::string>()> olvarUserId;
        std::function<std::string()> background;
        std::function<bool()> low_memory;
        // The configuration's ad networks and attribution keys; they outlive the service.
        const AdProviders& adProviders;
        const std::map<std::string, std::string, std::less<>>& analytics_ids;
    };

    explicit PlatformServices(Deps deps);
    ~PlatformServices();
    PlatformServices(const PlatformServices&) = delete;
    PlatformServices& operator=(const PlatformServices&) = delete;

    // Makes the adapter of the network `provider` with `factory` (replacing one of that name).
    void add_ad_adapter(std::string provider, AdAdapterFactory factory);

    // The start-up's steps: the review prompt (on "ios" and "google"), the social network
    // (except on "simulator"), and the crash reporter with the breadcrumb "initGlobal". Each
    // runs once per run.
    void prepare_review_prompt();
    void start_social_network();
    void start_crash_reporter();

    // Leaves a breadcrumb; dropped until the crash reporter has started.
    void leaveBreadcrumb(std::string_view name);
    // Hands the event to the analytics layer; dropped before it is loaded and while the saved
    // "childDirected" is 1.
    void logEvent(std::string_view name, const EventFields& fields = {});

    // Starts analytics and ads, once per run and never on "simulator". On "ios" the tracking
    // authorisation is asked first and both start with its answer.
    void startSecundaryServices();
    // False before the ads started or after a low-memory warning; else whether a network has
    // a rewarded video ready.
    bool rewardedAdAvailable() const;
    // Keeps `reward_type` and shows a rewarded video, when one is available.
    void showRewarded(std::string_view reward_type);
    // Shows the store-review prompt once it is ready, without a low-memory warning, on "ios"
    // and "google" only.
    void reviewPopUpShow();

    bool secundaryServicesStarted() const { return secundaryServicesStarted_; }
    bool reviewPopupReady() const { return reviewPopupReady_; }
    bool crash_reporter_started() const { return crash_reporter_started_; }
    const std::optional<std::string>& rewardType() const { return rewardType_; }
    // The ads layer once started, else null.
    Ads* ads() const { return ads_.get(); }
    bool analytics_started() const { return analytics_ && analytics_->started(); }

    // `services` of every dump: {"secondary", "analytics", "ads": [providers] or null,
    // "crashReporter", "socialNetwork", "reviewPopupReady", "rewardedVideo", "breadcrumbs":
    // the last ten, oldest first}.
    nlohmann::json state() const;

  private:
    void initAnalytics(const std::optional<std::string>& userId, bool consent);
    void adsInit(bool consent, std::optional<std::string> attStatus);
    void on_advert(const AdNotice& notice);
    bool consent() const;
    bool saved_is_one(std::string_view key) const;

    Deps deps_;
    Ads::Factories factories_;
    bool secundaryServicesStarted_ = false;
    std::unique_ptr<Ads> ads_;
    std::optional<std::string> rewardType_;
    bool reviewPopupReady_ = false;
    bool review_prepared_ = false;
    bool crash_reporter_started_ = false;
    bool social_started_ = false;
    bool social_ready_ = false;
    std::unique_ptr<Analytics> analytics_;
    // Cleared when the service goes, so that a late answer of a platform service does nothing.
    std::shared_ptr<PlatformServices*> alive_;
};

}  // namespace lumenta
