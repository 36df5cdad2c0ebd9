/*
 * Wires one account service to a fake HTTP client, in-memory saved data, recorded events and a
 * list of timers, so a test decides when answers arrive and when time passes. A test starts the
 * backend, finds a request by the end of its URL, answers it through the fake client and then
 * pumps, which delivers the answers and runs the timers due at once. The effects show in the
 * recorded events, the saved data and the account itself. Building the account again keeps the
 * saved data, so it acts as a later start of the same install.
 */
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "account/account.h"
#include "base/memory_file_system.h"
#include "net/fake_http_client.h"
#include "services/event_dispatcher.h"
#include "services/privacy_flags.h"
#include "services/saved_data.h"

namespace lumenta::testing {

// The hub's account service over a fake HTTP client, with the saved data in memory, the hub's
// events recorded and its timers run by hand.
class AccountFixture {
  public:
    explicit AccountFixture(std::string subtype = "other", PlatformSignIns platform = {},
                            std::string device_id = "device-1") {
        // Subscribed before the account is built, so an event sent during its construction is
        // recorded too. The callbacks hold `this`, so the fixture must stay at one address.
        recorded_ =
            events.subscribe(AppEventName::kUtil, [this](const AppEvent& e) { util.push_back(e); });
        words_ = events.subscribe(AppEventName::kDictionary,
                                  [this](const AppEvent& e) { dictionary.push_back(e); });
        make(std::move(subtype), platform, std::move(device_id));
    }

    void make(std::string subtype, PlatformSignIns platform, std::string device_id) {
        // Destroys the old account first; a plain assignment would build the new one while the old
        // one still existed over the same saved data and events.
        account.reset();
        account = std::make_unique<Account>(Account::Deps{
            .saved = saved,
            .events = events,
            .privacy = privacy,
            .http = &http,
            .random = random,
            .log = log,
            .title_id = "4C554D",
            .timeout = std::chrono::milliseconds(5000),
            .user_names = {"Sunny", "Maple", "Pebble"},
            .platformSubtype = std::move(subtype),
            .device_id = std::move(device_id),
            .android_api_level = 33,
            .app_version = "24.09.02",
            .after = [this](
                         double ms,
                         std::function<void()> work) { timers.emplace_back(ms, std::move(work)); },
            .start_secondary = [this] { ++secondary; },
            .log_event = {},
            .platform = platform,
            .leaderboards = &leaderboards,
        });
    }

    // Starts the backend at `endpoint`.
    void start(std::optional<std::string> endpoint = "http://127.0.0.1:9") {
        // The start waits for an address, so the logins go out in the second call. An empty
        // `endpoint` means there is no server, and no request is made.
        account->startBackend();
        account->set_endpoint(std::move(endpoint));
    }

    // Delivers the answers given so far and runs the timers due at once.
    void pump() {
        // Answers go first, so that a zero timer armed while handling one still runs in the same
        // pump.
        http.deliver();
        run_timers(0);
    }

    // Runs (once) every timer armed for at most `ms`.
    void run_timers(double ms) {
        // Due work is moved out before it runs, because it may arm new timers, and growing
        // `timers` would invalidate the iterator. Work armed meanwhile waits for the next call.
        // Delays are not counted down: with timers of 0 and 3000, `run_timers(0)` runs the first
        // however often it is called and leaves the second.
        std::vector<std::function<void()>> due;
        for (auto it = timers.begin(); it != timers.end();) {
            if (it->first <= ms) {
                due.push_back(std::move(it->second));
                it = timers.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& work : due) work();
    }

    // The oldest pending request whose URL ends with `path`; kNone when there is none.
    RequestId pending(std::string_view path) const {
        for (const RequestId id : http.pending()) {
            const std::string& url = http.request(id)->url;
            // The length check keeps the unsigned subtraction from wrapping when the URL is
            // shorter than `path`.
            if (url.size() >= path.size() &&
                url.compare(url.size() - path.size(), path.size(), path) == 0) {
                return id;
            }
        }
        return RequestId::kNone;
    }
    std::size_t count_pending(std::string_view path) const {
        std::size_t n = 0;
        for (const RequestId id : http.pending()) {
            const std::string& url = http.request(id)->url;
            if (url.ends_with(path)) ++n;
        }
        return n;
    }
    static nlohmann::json body_of(const HttpRequest& request) {
        return nlohmann::json::parse(request.body);
    }

    // A login's success answer.
    static nlohmann::json login_answer(const std::string& token, const std::string& id,
                                       nlohmann::json inventory = nlohmann::json::array(),
                                       std::optional<std::string> country = std::nullopt) {
        nlohmann::json payload = {{"UserInventory", std::move(inventory)}};
        // Without a country the payload has no `location` key at all, rather than a null one.
        if (country) payload["location"] = {{"country", *country}};
        return {{"code", 200},
                {"status", "OK"},
                {"data",
                 {{"EntityToken",
                   {{"EntityToken", token}, {"TokenExpiration", "2030-01-01T00:00:00Z"}}},
                  {"OlvarId", id},
                  {"NewlyCreated", true},
                  {"InfoResultPayload", std::move(payload)}}}};
    }
    static nlohmann::json reveal(const std::string& id, int uses) {
        return {{"DisplayName", "reveal"}, {"ItemInstanceId", id}, {"RemainingUses", uses}};
    }

    // Starts, then answers the client's sign-in (the first login) with a success.
    void sign_in(nlohmann::json inventory = nlohmann::json::array({reveal("R1", 3)}),
                 std::optional<std::string> country = "BR") {
        start();
        // The oldest request is the client's own login. The game services' login stays pending,
        // for the test to answer or leave.
        const RequestId client = http.pending().front();
        http.answer_json(client, 200,
                         login_answer("tok-client", "00A1", std::move(inventory), country));
        pump();
    }

    // The "util" events as records.
    std::vector<nlohmann::json> util_records() const {
        std::vector<nlohmann::json> out;
        for (const AppEvent& e : util) out.emplace_back(e);
        return out;
    }
    std::size_t ready_events() const {
        std::size_t n = 0;
        for (const AppEvent& e : util) n += std::holds_alternative<InitReadyEvent>(e) ? 1U : 0U;
        return n;
    }

    // The order of these members matters: `saved` is built over `files`, `privacy` over `saved`
    // and `leaderboards` over `events`. The account comes after what it is given, so it is
    // destroyed before them.
    MemoryFileSystem files;
    SavedData saved{files, "/docs"};
    EventDispatcher events;
    PrivacyFlags privacy{saved};
    FakeHttpClient http;
    Random random{7};
    std::ostringstream log;
    std::vector<std::pair<double, std::function<void()>>> timers;
    int secondary = 0;
    std::vector<AppEvent> util;
    std::vector<AppEvent> dictionary;
    Leaderboards leaderboards{events};
    std::unique_ptr<Account> account;

  private:
    // Declared last, so they are destroyed first, before the vectors their callbacks write to.
    EventSubscription recorded_;
    EventSubscription words_;
};

}  // namespace lumenta::testing
