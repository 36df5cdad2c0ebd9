/*
 * Starts the outside services at most once each and forwards breadcrumbs, events, rewarded-video
 * requests and review prompts to those that have started. startSecundaryServices runs
 * initAnalytics and then adsInit, on "ios" from inside the tracking answer when that service
 * exists. Ad notices come back through on_advert, which combines them with the reward type that
 * showRewarded stored and dispatches the result as a game event. Callbacks handed to a service
 * capture the shared cell alive_ instead of a bare this, and check it before touching the object.
 */
#include "services/platform/platform_services.h"

#include <nlohmann/json.hpp>

#include "services/platform/advert_listener.h"
#include "services/platform_detection.h"
#include "services/saved_keys.h"

namespace lumenta {
namespace {

constexpr std::string_view kInitGlobal = "initGlobal";
constexpr std::string_view kSettingsEvent = "settings";
constexpr std::string_view kVendorEvent = "vendor";
// How many of the last breadcrumbs a dump shows.
constexpr std::size_t kDumpedBreadcrumbs = 10;

}  // namespace

// The cell holds this object's address, and each callback shares ownership of the cell. It
// therefore outlives the destructor, which nulls its content for all holders at once.
PlatformServices::PlatformServices(Deps deps)
    : deps_(std::move(deps)), alive_(std::make_shared<PlatformServices*>(this)) {}

PlatformServices::~PlatformServices() {
    *alive_ = nullptr;
}

void PlatformServices::add_ad_adapter(std::string provider, AdAdapterFactory factory) {
    factories_[std::move(provider)] = std::move(factory);
}

// A missing key and a value without a whole number both give false, since an empty optional never
// equals 1.
bool PlatformServices::saved_is_one(std::string_view key) const {
    const auto value = deps_.saved.getValue(key);
    return value && value->whole_number() == 1;
}

bool PlatformServices::consent() const {
    // Consent is given unless the player turned targeted adverts off.
    return deps_.privacy.targetedAds() != 0;
}

// --- Started by the start-up --------------------------------------------------------------------

void PlatformServices::prepare_review_prompt() {
    if (review_prepared_) return;
    if (deps_.platform != platform_text::kIos && deps_.platform != platform_text::kGoogle) return;
    review_prepared_ = true;
    if (deps_.outside.review_prompt == nullptr) return;
    // Readiness arrives by notice, possibly long after this call returns. Other statuses are
    // ignored, and nothing here clears the flag once it is set.
    deps_.outside.review_prompt->prepare([alive = alive_](const std::string& status) {
        if (*alive != nullptr && status == ReviewPrompt::kStatusReady) {
            (*alive)->reviewPopupReady_ = true;
        }
    });
}

void PlatformServices::start_social_network() {
    if (social_started_ || deps_.platform == platform_text::kSimulator) return;
    social_started_ = true;
    SocialNetwork* social = deps_.outside.social_network;
    if (social == nullptr) return;
    // social_started_ marks the request and social_ready_ its answer, so a repeated ready call
    // cannot report the installation twice.
    social->init([alive = alive_, social] {
        if (*alive == nullptr || (*alive)->social_ready_) return;
        (*alive)->social_ready_ = true;
        social->report_install();
    });
}

void PlatformServices::start_crash_reporter() {
    // Without a reporter the started flag stays false. leaveBreadcrumb and state() rely on that
    // flag alone before they dereference the pointer.
    if (crash_reporter_started_ || deps_.crash_reporter == nullptr) return;
    CrashReporter::StartOptions options;
    options.userId = deps_.olvarUserId();
    options.debug = false;
    deps_.crash_reporter->start(options);
    // Has to be set before the first breadcrumb, which leaveBreadcrumb would otherwise drop.
    crash_reporter_started_ = true;
    leaveBreadcrumb(kInitGlobal);
}

void PlatformServices::leaveBreadcrumb(std::string_view name) {
    if (!crash_reporter_started_) return;
    deps_.crash_reporter->leaveBreadcrumb(name);
}

void PlatformServices::logEvent(std::string_view name, const EventFields& fields) {
    // The saved flag is read for every event, so a change to childDirected takes effect on the
    // next one without restarting analytics.
    if (!analytics_ || saved_is_one(saved_keys::kChildDirected)) return;
    analytics_->publishEvent(name, fields);
}

// --- The secondary services ---------------------------------------------------------------------

void PlatformServices::startSecundaryServices() {
    if (secundaryServicesStarted_ || deps_.platform == platform_text::kSimulator) return;
    // Set before the tracking prompt opens, so a second trigger during the wait does not ask
    // again.
    secundaryServicesStarted_ = true;
    // Read once, so analytics and ads receive the same consent even if the flag changes while the
    // prompt is open.
    const bool given = consent();
    if (deps_.platform == platform_text::kIos) {
        auto after_answer = [alive = alive_, given](std::optional<std::string> status) {
            PlatformServices* self = *alive;
            if (self == nullptr) return;
            // Analytics comes first because logEvent drops events while analytics_ is null. The
            // user id is read now, not when the prompt opened, as it may have changed meanwhile.
            self->initAnalytics(self->deps_.olvarUserId(), given);
            self->logEvent(kSettingsEvent, {{"background", self->deps_.background()}});
            self->adsInit(given, std::move(status));
        };
        if (deps_.outside.tracking != nullptr) {
            deps_.outside.tracking->request(
                [after_answer](const std::string& status) { after_answer(status); });
        } else {
            // Without the prompt there is no answer to wait for, and no status to pass on.
            after_answer(std::nullopt);
        }
        return;
    }
    initAnalytics(deps_.olvarUserId(), given);
    adsInit(given, std::nullopt);
}

void PlatformServices::initAnalytics(const std::optional<std::string>& userId, bool consent) {
    if (deps_.platform == platform_text::kSimulator || analytics_) return;
    analytics_ = std::make_unique<Analytics>(deps_.outside.attribution, deps_.outside.analytics);
    Analytics::Options options;
    options.platform = deps_.platform;
    options.analytics_ids = deps_.analytics_ids;
    options.userId = userId;
    options.hasUserConsent = consent;
    analytics_->init(std::move(options));
    // Goes through logEvent after init, so the childDirected check applies to this event too.
    logEvent(kVendorEvent, {{"name", deps_.vendor()}});
}

void PlatformServices::adsInit(bool consent, std::optional<std::string> attStatus) {
    if (ads_) return;
    ads_ = std::make_unique<Ads>(factories_, deps_.log);
    Ads::Options options;
    options.platform = deps_.platform;
    options.adProviders = deps_.adProviders;
    options.consent.consent = consent;
    // childDirected comes straight from the saved data, whereas doNotSell is the run-time copy
    // that PrivacyFlags fills in set_flags.
    options.consent.childDirectedTreatment = saved_is_one(saved_keys::kChildDirected);
    options.consent.doNotSell = deps_.privacy.doNotSell() == 1;
    options.consent.userId = deps_.olvarUserId();
    options.consent.attStatus = std::move(attStatus);
    ads_->init(
        [alive = alive_](const AdNotice& notice) {
            if (*alive != nullptr) (*alive)->on_advert(notice);
        },
        options);
}

void PlatformServices::on_advert(const AdNotice& notice) {
    // Not every notice yields a reward event. rewardType_ is kept after a video and changes only
    // when showRewarded accepts another.
    if (auto reward = reward_for(notice, rewardType_)) deps_.events.dispatch(*reward);
}

// --- Rewarded videos and the review prompt ------------------------------------------------------

bool PlatformServices::rewardedAdAvailable() const {
    if (!ads_ || deps_.low_memory()) return false;
    return ads_->isAvailable(ad_text::kRewardedVideo);
}

void PlatformServices::showRewarded(std::string_view reward_type) {
    if (!rewardedAdAvailable()) return;
    // Stored before show, so that a notice arriving during that call already finds the right type.
    rewardType_ = std::string(reward_type);
    ads_->show(ad_text::kRewardedVideo);
}

void PlatformServices::reviewPopUpShow() {
    if (!reviewPopupReady_ || deps_.low_memory()) return;
    if (deps_.platform != platform_text::kIos && deps_.platform != platform_text::kGoogle) return;
    if (deps_.outside.review_prompt != nullptr) deps_.outside.review_prompt->show();
}

nlohmann::json PlatformServices::state() const {
    nlohmann::json breadcrumbs = nlohmann::json::array();
    if (crash_reporter_started_) {
        const std::vector<std::string> kept = deps_.crash_reporter->recent_breadcrumbs();
        // The comparison keeps the unsigned subtraction from wrapping: 14 kept breadcrumbs start
        // at index 4, while 6 start at 0.
        const std::size_t from =
            kept.size() > kDumpedBreadcrumbs ? kept.size() - kDumpedBreadcrumbs : 0;
        for (std::size_t i = from; i < kept.size(); ++i) breadcrumbs.push_back(kept[i]);
    }
    return {
        {"secondary", secundaryServicesStarted_},
        {"analytics", analytics_started()},
        {"ads", ads_ ? nlohmann::json(ads_->providers()) : nlohmann::json()},
        {"crashReporter", crash_reporter_started_},
        {"socialNetwork", social_ready_},
        {"reviewPopupReady", reviewPopupReady_},
        {"rewardedVideo", rewardedAdAvailable()},
        {"breadcrumbs", std::move(breadcrumbs)},
    };
}

}  // namespace lumenta
