/*
 * Implements the platform interfaces in memory, with public counters and lists that a test reads
 * after driving the code under test. Callbacks handed in are stored in public members, so the test
 * decides when, and with what, to answer. Only the attribution fake can answer by itself, from
 * inside start().
 */
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/platform/ad_adapter.h"
#include "services/platform/analytics_service.h"
#include "services/platform/crash_reporter.h"
#include "services/platform/review_prompt.h"
#include "services/platform/social_network.h"
#include "services/platform/tracking_authorization.h"

// Stand-ins for the outside services, for tests: each records what it was asked and answers
// when the test says so (or at once, where that is the usual case).
namespace lumenta {

class FakeCrashReporter final : public CrashReporter {
  public:
    void start(const StartOptions& options) override { starts.push_back(options); }
    void leaveBreadcrumb(std::string_view name) override { breadcrumbs.emplace_back(name); }
    // Returns every breadcrumb left, oldest first, with no upper limit.
    std::vector<std::string> recent_breadcrumbs() const override { return breadcrumbs; }

    std::vector<StartOptions> starts;
    std::vector<std::string> breadcrumbs;
};

class FakeAttributionService final : public AttributionService {
  public:
    void start(const StartOptions& options, StartedListener on_started) override {
        starts.push_back(options);
        // Stored before the answer, so a test can call `listener` again later, for instance to try
        // a repeated answer.
        listener = std::move(on_started);
        if (answer_at_once) listener(answer_error);
    }
    void set_customer_user_id(std::string_view user_id) override {
        customer_ids.emplace_back(user_id);
    }

    // Answers the start at once, with this outcome; otherwise the test calls `listener`.
    bool answer_at_once = true;
    // Used only when `answer_at_once` is set; a test that answers by hand passes its own value to
    // `listener`.
    bool answer_error = false;
    std::vector<StartOptions> starts;
    std::vector<std::string> customer_ids;
    StartedListener listener;
};

class FakeAnalyticsService final : public AnalyticsService {
  public:
    void start() override { ++starts; }
    void logEvent(std::string_view name) override { events.emplace_back(name); }

    int starts = 0;
    std::vector<std::string> events;
};

class FakeReviewPrompt final : public ReviewPrompt {
  public:
    // Keeps the latest listener only; a second prepare replaces the first.
    void prepare(Listener l) override {
        ++prepares;
        listener = std::move(l);
    }
    void show() override { ++shown; }

    int prepares = 0;
    int shown = 0;
    Listener listener;
};

class FakeTrackingAuthorization final : public TrackingAuthorization {
  public:
    // Leaves the request open until the test calls `answer`; another request before that replaces
    // the stored callback.
    void request(Answer a) override {
        ++requests;
        answer = std::move(a);
    }

    int requests = 0;
    Answer answer;
};

class FakeSocialNetwork final : public SocialNetwork {
  public:
    void init(Ready r) override {
        ++inits;
        ready = std::move(r);
    }
    void report_install() override { ++installs; }

    int inits = 0;
    int installs = 0;
    Ready ready;
};

// An ad network with a rewarded video ready or not, as the test sets `available`.
class FakeAdAdapter final : public AdAdapter {
  public:
    // Kept outside the adapter because the ads layer owns the adapter through a unique_ptr; the
    // test can still read the record once the layer is gone.
    struct Record {
        std::vector<AdAdapterOptions> inits;
        std::vector<std::string> shows;
    };

    // Both references are kept as pointers, so the record and the flag must outlive the adapter.
    // The flag is read at each call, so a test can change it between calls.
    FakeAdAdapter(Record& record, bool& available) : record_(&record), available_(&available) {}
    void init(const AdAdapterOptions& options) override {
        record_->inits.push_back(options);
        // Lets the test send notices as the network would, by calling `dispatcher` after init.
        dispatcher = options.dispatcher;
    }
    bool isAvailable(std::string_view type) override {
        return *available_ && type == ad_text::kRewardedVideo;
    }
    bool show(std::string_view type, const AdShowOptions& /*options*/) override {
        // A refused show is not recorded, so `shows` lists only the adverts that were shown.
        if (!isAvailable(type)) return false;
        record_->shows.emplace_back(type);
        return true;
    }

    AdNoticeSink dispatcher;

  private:
    Record* record_;
    bool* available_;
};

}  // namespace lumenta
