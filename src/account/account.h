#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "account/account_record.h"
#include "account/backend_client.h"
#include "account/game_services.h"
#include "account/leaderboards.h"
#include "base/random.h"
#include "services/event_dispatcher.h"
#include "services/privacy_flags.h"
#include "services/saved_data.h"

namespace lumenta {

// What `getUserVgood` gives: the uses left and the instance id of the first owned item of a
// name; `number` 0 and no id when the player owns none.
struct UserVgood final {
    std::int64_t number = 0;
    std::optional<std::string> ItemInstanceId;
};

// The hub's account service: it starts the backend (the backend client and `gameServices`),
// keeps the account record `accountDetail`, the backend ids and the display name, offers the
// hub's account operations, and turns the notices of both roads into the hub's reactions and
// "util" events. Event thread only.
//
// The backend address may not be known when the service is made (the game's own server is
// still starting): `startBackend` then waits for `set_endpoint`.
class Account final {
  public:
    struct Deps {
        SavedData& saved;
        EventDispatcher& events;
        PrivacyFlags& privacy;
        // Null: the app has no network client, and the backend never starts.
        HttpClient* http = nullptr;
        Random& random;
        std::ostream& log;
        // The title id logins carry, and each call's time-out.
        std::string title_id;
        std::chrono::milliseconds timeout{10000};
        // The configured names a first display name is made from.
        std::vector<std::string> user_names;
        std::string platformSubtype;
        // The device's own id (phones log in with it); desktops use an install id instead.
        std::string device_id;
        int android_api_level = 0;
        // The app's version text (saved with the privacy flags).
        std::string app_version;
        // Runs `work` once `ms` have passed, on the event thread.
        std::function<void(double ms, std::function<void()> work)> after;
        // Starts the secondary services; called at most once per run.
        std::function<void()> start_secondary;
        // The client's "logEvent" notices go here; may be empty.
        std::function<void(const std::string& name)> log_event;
        // The platform game services of a phone build; none on the desktop.
        PlatformSignIns platform;
        // Where the leaderboard lists of the answers go; null: they are dropped.
        Leaderboards* leaderboards = nullptr;
    };

    // The time the secondary services wait for the sign-in at most.
    static constexpr double kSecondaryServicesMs = 3000;
    // The language no definition service covers.
    static constexpr std::string_view kNoDefinitionsLanguage = "ca";
    // The saved key of the desktop's install id.
    static constexpr std::string_view kInstallIdKey = "installId";

    explicit Account(Deps deps);
    ~Account();
    Account(const Account&) = delete;
    Account& operator=(const Account&) = delete;

    // The backend's address: an endpoint such as "http://127.0.0.1:5000", or none when the
    // backend cannot be had (the game then plays offline). A start that waited goes on.
    void set_endpoint(std::optional<std::string> endpoint);
    bool endpoint_known() const { return endpoint_known_; }

    // The start of the backend, once: loads the client (which signs in by itself), starts
    // `gameServices`, and arms the secondary services' timer.
    void startBackend();

    UserVgood getUserVgood(std::string_view item_name) const;
    void updateUserVgood(std::string_view item_instance_id, std::int64_t count);
    void setDisplayName(std::optional<std::string> name);
    std::string getDisplayName();
    void backEndUseConsumable(std::string_view item_name);
    void backEndGetUserIventory();
    // Calls the cloud function `name` with `arguments`; nothing before the backend started.
    void executeCloudScript(std::string_view name, nlohmann::json arguments);
    // Sends the leaderboard request for `name`; its list (or its failure) reaches the
    // leaderboard store. Without a backend the failure is reported on a later turn.
    void retrieveLeaderboard(const std::string& name);
    // Asks the backend's "retrieveDef" for a definition of `word` in `language`, the word sent
    // through `cleanWord`. The answer comes as one "dictionary" event: "found" or "notFound"
    // when the backend answers (a failed call sends none), "notSupported" at once for "ca",
    // which is never sent.
    void getDefinition(std::string_view word, std::string_view language);

    // Ends the client and the module, with every call they have in flight. For the end of the
    // run, while the HTTP client is still there.
    void stop();

    // The record of the last sign-in, none before the first.
    const std::optional<AccountRecord>& accountDetail() const { return accountDetail_; }
    const std::optional<std::string>& userId() const { return userId_; }
    const std::optional<std::string>& olvarUserId() const { return olvarUserId_; }
    void set_user_id(std::optional<std::string> id) { userId_ = std::move(id); }
    void set_olvar_user_id(std::optional<std::string> id) { olvarUserId_ = std::move(id); }
    // True once the backend client's sign-in succeeded in this run.
    bool signed_in() const { return signed_in_; }
    // The custom id the desktop logs in with: made once, then kept in the saved data.
    std::string install_id();

    // The parts of the module and the client, for the operations of other services
    // (definitions, leaderboards); null before the backend started.
    GameServices* gameServices() { return game_services_.get(); }
    BackendClient* backEnd() { return client_.get(); }

  private:
    void begin();
    std::string login_id();
    void on_backend(const BackendNotice& notice);
    void on_game_services(const GameServicesNotice& notice);
    void on_leaderboard(const GameServicesNotice& notice);
    void start_secondary_once();
    bool has_platform_sign_in() const;

    Deps deps_;
    std::optional<std::string> endpoint_;
    bool endpoint_known_ = false;
    bool start_asked_ = false;
    bool started_ = false;
    bool secondary_started_ = false;
    bool signed_in_ = false;
    bool name_sent_ = false;
    std::optional<AccountRecord> accountDetail_;
    std::optional<std::string> userId_;
    std::optional<std::string> olvarUserId_;
    std::unique_ptr<BackendClient> client_;
    std::unique_ptr<GameServices> game_services_;
    // Cleared when the service goes, so that a timer that outlives it does nothing.
    std::shared_ptr<Account*> alive_;
};

}  // namespace lumenta
