// The hub's platform services over fakes of every outside service: what starts on which
// platform, with which consent values, which events reach the analytics service under which
// names, and the rewarded-video and review-prompt rules.
#include "services/platform/platform_services.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <variant>

#include "base/memory_file_system.h"
#include "services/platform/fake_platform_services.h"
#include "services/saved_keys.h"

namespace lumenta {
namespace {

const std::filesystem::path kSavedDataFile = "/docs/savedData.json";

// One run of the service on a platform, with every outside service faked and every "util"
// reward the hub dispatches recorded.
class Rig {
  public:
    // saved_ is already constructed when the body puts the file, so the saved text counts only
    // because it is read later. The lambdas below capture this, so a Rig must stay where it was
    // built.
    explicit Rig(std::string platform, const char* saved = "{}") : saved_(files_, "/docs") {
        files_.put(kSavedDataFile, saved);
        // The sets differ by platform so that a test can tell whose entry was used. google has two
        // networks, the first with initOnly, and ios has one with debug. There is no entry for
        // simulator.
        providers_["ios"] = {{"net1", "app-ios", {{"rewardedVideo", "unit-ios"}}, true, false}};
        providers_["google"] = {{"net1", "app-g", {{"rewardedVideo", "unit-g"}}, false, true},
                                {"net2", "app-g2", {}, false, false}};
        providers_["other"] = {{"net1", "app-o", {}, false, false}};
        providers_["amazon"] = {{"net1", "app-a", {}, false, false}};
        ids_ = {{"ios", "key-ios"}, {"google", "key-g"}, {"amazon", "key-a"}, {"other", "key-o"}};
        services_ = std::make_unique<PlatformServices>(PlatformServices::Deps{
            .crash_reporter = &crash,
            .outside = {&attribution, &analytics, &review, &tracking, &social},
            .saved = saved_,
            .privacy = privacy_,
            .events = events_,
            .log = log_,
            .platform = std::move(platform),
            .vendor = [] { return std::string("com.android.vending"); },
            .olvarUserId = [this] { return olvar_id; },
            .background = [] { return std::string("wc_background"); },
            .low_memory = [this] { return low_memory; },
            .adProviders = providers_,
            .analytics_ids = ids_,
        });
        // The adapter follows its ready flag after it is made: a test may change net2_ready later
        // and see the answer of rewardedAdAvailable() change.
        services_->add_ad_adapter(
            "net1", [this] { return std::make_unique<FakeAdAdapter>(net1, net1_ready); });
        services_->add_ad_adapter(
            "net2", [this] { return std::make_unique<FakeAdAdapter>(net2, net2_ready); });
        rewards_ = events_.subscribe(AppEventName::kUtil, [this](const AppEvent& e) {
            if (const auto* r = std::get_if<RewardEarnedEvent>(&e))
                rewards.push_back(r->rewardType);
        });
    }

    PlatformServices& s() { return *services_; }
    PrivacyFlags& privacy() { return privacy_; }
    // Sends a notice as the first network's adapter does.
    void notice(const std::string& phase, const std::string& type = "rewardedVideo") {
        // The dispatcher exists only once the first network was initialised, so
        // startSecundaryServices() has to come first. The assertion ends this helper alone and not
        // the calling test.
        ASSERT_FALSE(net1.inits.empty());
        net1.inits.front().dispatcher(AdNotice{"net1", type, phase});
    }

    FakeCrashReporter crash;
    FakeAttributionService attribution;
    FakeAnalyticsService analytics;
    FakeReviewPrompt review;
    FakeTrackingAuthorization tracking;
    FakeSocialNetwork social;
    FakeAdAdapter::Record net1;
    FakeAdAdapter::Record net2;
    bool net1_ready = true;
    bool net2_ready = false;
    // Read through a lambda at the time of use, so a test can switch it in the middle of a run.
    bool low_memory = false;
    std::optional<std::string> olvar_id = "P123";
    std::vector<std::string> rewards;

  private:
    // The order of these members matters: saved_ is built from files_ and privacy_ from saved_.
    // services_ comes after the fakes it points to and is therefore destroyed before them.
    MemoryFileSystem files_;
    SavedData saved_;
    PrivacyFlags privacy_{saved_};
    EventDispatcher events_;
    std::ostringstream log_;
    AdProviders providers_;
    std::map<std::string, std::string, std::less<>> ids_;
    std::unique_ptr<PlatformServices> services_;
    EventSubscription rewards_;
};

TEST(PlatformServices, OnTheSimulatorOnlyTheCrashReporterStarts) {
    Rig rig("simulator");
    rig.s().prepare_review_prompt();
    rig.s().start_social_network();
    rig.s().start_crash_reporter();
    rig.s().startSecundaryServices();
    rig.s().logEvent("game", {{"type", "classic"}});

    ASSERT_EQ(rig.crash.starts.size(), 1U);
    // The breadcrumb is left by the start of the crash reporter itself; no test code adds it.
    EXPECT_EQ(rig.crash.breadcrumbs, std::vector<std::string>{"initGlobal"});
    EXPECT_FALSE(rig.s().secundaryServicesStarted());
    EXPECT_TRUE(rig.attribution.starts.empty());
    EXPECT_EQ(rig.analytics.starts, 0);
    EXPECT_TRUE(rig.analytics.events.empty());
    EXPECT_TRUE(rig.net1.inits.empty());
    EXPECT_EQ(rig.review.prepares, 0);
    EXPECT_EQ(rig.social.inits, 0);
    EXPECT_FALSE(rig.s().rewardedAdAvailable());
}

TEST(PlatformServices, TheCrashReporterStartsOnceWithTheBackendIdAndTakesBreadcrumbsAfter) {
    Rig rig("other");
    // A breadcrumb left before the start is dropped and not kept for later, so "early" is missing
    // from both lists below.
    rig.s().leaveBreadcrumb("early");
    rig.s().start_crash_reporter();
    rig.s().start_crash_reporter();
    rig.s().leaveBreadcrumb("sceneMenuIn");
    ASSERT_EQ(rig.crash.starts.size(), 1U);
    EXPECT_EQ(rig.crash.starts[0].userId, std::optional<std::string>("P123"));
    EXPECT_EQ(rig.crash.starts[0].name, "");
    EXPECT_EQ(rig.crash.starts[0].email, "");
    EXPECT_FALSE(rig.crash.starts[0].debug);
    EXPECT_EQ(rig.crash.breadcrumbs, (std::vector<std::string>{"initGlobal", "sceneMenuIn"}));
    EXPECT_EQ(rig.s().state()["breadcrumbs"], nlohmann::json({"initGlobal", "sceneMenuIn"}));

    Rig first_start("other");
    // The id is read when the reporter starts, so it has to be cleared before that call.
    first_start.olvar_id.reset();
    first_start.s().start_crash_reporter();
    EXPECT_EQ(first_start.crash.starts.at(0).userId, std::nullopt) << "none on a first start";
}

TEST(PlatformServices, EventsReachTheAnalyticsServiceOnlyOnGoogleAndIos) {
    struct Case {
        const char* platform;
        const char* key;
        bool sends;
    };
    for (const Case c : {Case{"google", "key-g", true}, Case{"ios", "key-ios", true},
                         Case{"amazon", "key-a", false}, Case{"other", "key-o", false}}) {
        SCOPED_TRACE(c.platform);
        Rig rig(c.platform);
        rig.s().startSecundaryServices();
        // On ios the services wait for the tracking answer; without it the checks below would find
        // nothing started.
        if (std::string(c.platform) == "ios") rig.tracking.answer("authorized");
        ASSERT_EQ(rig.attribution.starts.size(), 1U) << "the attribution service starts anyway";
        EXPECT_EQ(rig.attribution.starts[0].key, c.key);
        EXPECT_TRUE(rig.attribution.starts[0].register_for_ad_attribution);
        EXPECT_EQ(rig.attribution.customer_ids, std::vector<std::string>{"P123"});
        EXPECT_TRUE(rig.s().analytics_started());

        rig.s().logEvent("game");
        // A field without a value adds nothing to the name, so this sends plain "game" again, and
        // the empty name further down sends nothing. On google the list is therefore the vendor
        // event, game, game, game_fr and setting.sound_true.
        rig.s().logEvent("game", {{"type", std::nullopt}});
        rig.s().logEvent("game", {{"language", "fr"}});
        rig.s().logEvent("setting.sound", {{"value", "true"}});
        rig.s().logEvent("");
        std::vector<std::string> expected;
        if (c.sends) {
            // The start of analytics logs the vendor; on iOS the background follows.
            expected.push_back("vendor_com.android.vending");
            if (std::string(c.platform) == "ios") expected.push_back("settings_wc_background");
            expected.insert(expected.end(), {"game", "game", "game_fr", "setting.sound_true"});
        }
        EXPECT_EQ(rig.analytics.events, expected);
    }
}

TEST(PlatformServices, EventsWaitForTheAttributionServiceAndAChildDirectedPlayerSendsNone) {
    Rig rig("google");
    // Makes the fake hold back its answer to the start, so the test can give it through listener,
    // where true reports an error and false success.
    rig.attribution.answer_at_once = false;
    rig.s().logEvent("game", {{"language", "en"}});  // before analytics loaded
    rig.s().startSecundaryServices();
    rig.s().logEvent("game", {{"language", "es"}});  // loaded, not started
    EXPECT_TRUE(rig.analytics.events.empty()) << "the vendor event too is dropped";
    rig.attribution.listener(true);
    rig.s().logEvent("game", {{"language", "it"}});
    EXPECT_TRUE(rig.analytics.events.empty()) << "a start that failed leaves the layer unstarted";
    rig.attribution.listener(false);
    rig.s().logEvent("game", {{"language", "pt"}});
    // Events sent before the successful start are dropped, not queued: en, es and it never arrive,
    // only pt.
    EXPECT_EQ(rig.analytics.events, std::vector<std::string>{"game_pt"});

    Rig child("google", R"({"childDirected":1})");
    child.s().startSecundaryServices();
    child.s().logEvent("game", {{"language", "pt"}});
    EXPECT_TRUE(child.analytics.events.empty());
    // Being child-directed silences analytics but not the ads, which start with the flag passed on
    // to the adapter.
    ASSERT_EQ(child.net1.inits.size(), 1U);
    EXPECT_TRUE(child.net1.inits[0].childDirectedTreatment);
}

TEST(PlatformServices, TheSecondaryServicesStartOnceWithTheAdaptersOptionsExactly) {
    Rig rig("google", R"({"childDirected":0,"targetedAds":0,"doNotSell":1})");
    rig.privacy().set_flags("DE", "1.0");
    rig.s().startSecundaryServices();
    // The second call must do nothing, which the counts of 1 below check for every service it
    // starts.
    rig.s().startSecundaryServices();
    EXPECT_EQ(rig.attribution.starts.size(), 1U);
    EXPECT_FALSE(rig.attribution.starts[0].hasUserConsent);
    EXPECT_EQ(rig.analytics.starts, 1);
    ASSERT_EQ(rig.net1.inits.size(), 1U);
    ASSERT_EQ(rig.net2.inits.size(), 1U);
    EXPECT_EQ(rig.s().ads()->providers(), (std::vector<std::string>{"net1", "net2"}));
    const AdAdapterOptions& o = rig.net1.inits[0];
    EXPECT_EQ(o.id, "app-g");
    EXPECT_EQ(o.keys.at("rewardedVideo"), "unit-g");
    EXPECT_FALSE(o.debug);
    EXPECT_TRUE(o.initOnly);
    EXPECT_EQ(o.other.provider, "net1");
    // The saved targetedAds of 0 ends up as a missing consent both here and at the attribution
    // service, and doNotSell of 1 as true. An adapter that gets these values wrong would serve ads
    // against the player's choice.
    EXPECT_FALSE(o.consent);
    EXPECT_FALSE(o.childDirectedTreatment);
    EXPECT_TRUE(o.doNotSell);
    EXPECT_EQ(o.userId, std::optional<std::string>("P123"));
    EXPECT_EQ(o.attStatus, std::nullopt) << "only iOS has a tracking status";
    EXPECT_TRUE(o.dispatcher);
}

TEST(PlatformServices, OnIosTheTrackingAnswerStartsAnalyticsAndAdsWithItsStatus) {
    Rig rig("ios");
    rig.s().startSecundaryServices();
    EXPECT_EQ(rig.tracking.requests, 1);
    EXPECT_TRUE(rig.attribution.starts.empty()) << "nothing before the answer";
    EXPECT_TRUE(rig.net1.inits.empty());
    // The answer is what sets off the rest of the start; its text is passed to the adapter
    // unchanged as attStatus.
    rig.tracking.answer("denied");
    ASSERT_EQ(rig.net1.inits.size(), 1U) << "a refusal still starts the ads";
    EXPECT_EQ(rig.net1.inits[0].attStatus, std::optional<std::string>("denied"));
    EXPECT_TRUE(rig.net1.inits[0].debug);
    EXPECT_EQ(rig.attribution.starts.size(), 1U);
}

TEST(PlatformServices, ARewardNoticeAfterShowRewardedDispatchesTheRewardWithItsType) {
    Rig rig("google");
    // Before the ads have started the request is ignored. It is not carried out later either,
    // since net1 shows a single video below.
    rig.s().showRewarded("showRewarded_reveal");
    EXPECT_FALSE(rig.s().rewardedAdAvailable()) << "before the ads started";
    rig.s().startSecundaryServices();
    EXPECT_TRUE(rig.s().rewardedAdAvailable());
    rig.s().showRewarded("showRewarded_reveal");
    EXPECT_EQ(rig.net1.shows, std::vector<std::string>{"rewardedVideo"});
    EXPECT_TRUE(rig.net2.shows.empty()) << "the first network that shows one ends the round";
    rig.notice("loaded");
    rig.notice("closed");
    // Both parts of a notice count: this one has the right phase but the wrong type, and the two
    // before it the right type but another phase.
    rig.notice("reward", "interstitial");
    EXPECT_TRUE(rig.rewards.empty()) << "other notices go unanswered";
    rig.notice("reward");
    EXPECT_EQ(rig.rewards, std::vector<std::string>{"showRewarded_reveal"});
}

TEST(PlatformServices, TheNetworksAreAskedInListOrder) {
    Rig rig("google");
    rig.net1_ready = false;
    rig.net2_ready = true;
    rig.s().startSecundaryServices();
    EXPECT_TRUE(rig.s().rewardedAdAvailable());
    rig.s().showRewarded("x");
    EXPECT_TRUE(rig.net1.shows.empty());
    EXPECT_EQ(rig.net2.shows.size(), 1U);

    rig.net2_ready = false;
    EXPECT_FALSE(rig.s().rewardedAdAvailable());
    rig.s().showRewarded("y");
    // "y" found no network ready, so the reward type of the last video shown, "x", stays.
    // Otherwise a late reward notice could be paid out under the wrong type.
    EXPECT_EQ(rig.s().rewardType(), std::optional<std::string>("x"))
        << "a request with nothing to show keeps nothing";
}

TEST(PlatformServices, ALowMemoryWarningTurnsRewardedVideosAndTheReviewPromptOff) {
    Rig rig("google");
    rig.s().prepare_review_prompt();
    rig.s().startSecundaryServices();
    ASSERT_EQ(rig.review.prepares, 1);
    rig.s().reviewPopUpShow();
    EXPECT_EQ(rig.review.shown, 0) << "not ready yet";
    // Only the state "ready" allows the prompt; "loading" changes nothing.
    rig.review.listener("loading");
    EXPECT_FALSE(rig.s().reviewPopupReady());
    rig.review.listener("ready");
    EXPECT_TRUE(rig.s().reviewPopupReady());
    rig.s().reviewPopUpShow();
    EXPECT_EQ(rig.review.shown, 1);

    // The warning is checked at each request, so it also stops a video and a prompt that were
    // ready before. The shown count stays at 1.
    rig.low_memory = true;
    EXPECT_FALSE(rig.s().rewardedAdAvailable());
    rig.s().showRewarded("showRewarded_reveal");
    EXPECT_TRUE(rig.net1.shows.empty());
    rig.s().reviewPopUpShow();
    EXPECT_EQ(rig.review.shown, 1);
}

TEST(PlatformServices, TheReviewPromptAndTheSocialNetworkByPlatform) {
    for (const char* platform : {"ios", "google", "amazon", "other"}) {
        SCOPED_TRACE(platform);
        Rig rig(platform);
        rig.s().prepare_review_prompt();
        rig.s().start_social_network();
        rig.s().start_social_network();
        const bool store = std::string(platform) == "ios" || std::string(platform) == "google";
        EXPECT_EQ(rig.review.prepares, store ? 1 : 0);
        ASSERT_EQ(rig.social.inits, 1);
        // The installation waits for the network's ready callback. Starting twice initialises
        // once, and a repeated callback does not report it again.
        EXPECT_EQ(rig.social.installs, 0);
        rig.social.ready();
        rig.social.ready();
        EXPECT_EQ(rig.social.installs, 1) << "the installation is reported once";
    }
}

// The name and the present values are joined with an underscore, while the field's key is left
// out: "type" with "dailyChalenge" gives game_dailyChalenge. The values are sent as spelled, so
// correcting one would change the event's name.
TEST(EventFields, TheSentNameTakesEachPresentValue) {
    EXPECT_EQ(sent_event_name("game", {}), "game");
    EXPECT_EQ(sent_event_name("game", {{"type", std::nullopt}}), "game");
    EXPECT_EQ(sent_event_name("game", {{"type", "dailyChalenge"}}), "game_dailyChalenge");
    EXPECT_EQ(sent_event_name("privacy", {{"phase", "show"}}), "privacy_show");
}

}  // namespace
}  // namespace lumenta
