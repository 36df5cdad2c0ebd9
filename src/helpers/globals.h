#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "account/account.h"
#include "account/leaderboards.h"
#include "account/platform_sign_ins.h"
#include "base/file_system.h"
#include "base/random.h"
#include "engine/app/screen_context.h"
#include "engine/app/system_events.h"
#include "engine/display/color.h"
#include "helpers/inventory_item.h"
#include "helpers/scene_names.h"
#include "helpers/texts/text_value.h"
#include "services/app_events.h"
#include "services/event_subscription.h"
#include "services/platform/ad_adapter.h"
#include "services/platform/event_fields.h"
#include "services/platform/platform_leaderboards.h"
#include "services/platform/platform_services.h"
#include "services/platform_detection.h"
#include "services/saved_value.h"

namespace lumenta {

class AppSettings;
class EventDispatcher;
struct GameSettings;
class Group;
class HttpClient;
class Look;
class Navigation;
class Node;
class PrivacyFlags;
class ResourceTables;
class SavedData;
class SavingWatch;
class Scores;
class Sprite;
class Texts;
class UserLevels;

// Options of `init`; the start-up passes `debug` false, and nothing reads it.
struct InitOptions {
    bool debug = false;
};

// The services hub that every screen receives (as `utils`). It owns the small services (saved
// data, texts, events, navigation, look, levels, scores, privacy flags, platform facts) and
// carries their operations under one roof, each by one path; its own logic is the wiring and
// the start-up sequence `init`. Owned by the composition root; outlives every scene. Screens
// get what they use of the engine through their own `ScreenContext`, not through the hub.
class Globals final {
  public:
    using Handler = std::function<void(const AppEvent&)>;

    struct Deps {
        // What the hub's services use of the engine (scene changes, the device, the pictures).
        ScreenContext screen;
        // The read-only resource directory and the writable documents directory.
        std::filesystem::path resources;
        std::filesystem::path documents;
        FileSystem& files;
        Random& random;
        const AppSettings& settings;
        std::ostream& log;
        // A fixed seed for the random source (the --seed option); none seeds it from the clock.
        std::optional<std::uint64_t> seed;
        // Seconds since the epoch, for seeding; a function so tests can fix it.
        std::function<std::uint64_t()> clock_seconds;
        // The HTTP client for requests of the app's own (the support desk); may be null.
        HttpClient* http = nullptr;
        // The platform game services of a phone build; none on the desktop.
        PlatformSignIns platform_sign_ins{};
        // The crash reporter, started by `init`; null: none, and breadcrumbs go nowhere.
        CrashReporter* crash_reporter = nullptr;
        // Analytics, the review prompt and the other outside services; each null where the
        // build has none.
        OutsideServices outside{};
        PlatformLeaderboards platform_leaderboards{};
    };

    // The settings that name the backend: its client endpoint (empty: the game's own server,
    // whose address the composition root hands over with set_backend_endpoint) and title id.
    static constexpr std::string_view kBackendEndpointSetting = "backendEndpoint";
    static constexpr std::string_view kBackendTitleSetting = "backendTitle";

    explicit Globals(Deps deps);
    ~Globals();
    Globals(const Globals&) = delete;
    Globals& operator=(const Globals&) = delete;

    // Saved data.
    std::optional<SavedValue> getValue(std::string_view key);
    // Stores `value` (none removes the key); with `save` the file is written at once.
    std::optional<SavedValue> setValue(std::string_view key, std::optional<SavedValue> value,
                                       bool save);
    // With a value: saves it as "childDirected" and returns it; without: the saved value.
    std::optional<SavedValue> childDirected(std::optional<int> value = std::nullopt);

    // A JSON file of the resource directory, or none.
    std::optional<nlohmann::json> getTable(std::string_view file_name) const;
    // False only when the device reports that it is not connected.
    bool networkConnection() const;
    // The app's version as the platform reports it.
    std::string getVersion() const;
    // Receives the message of an error nothing else handled; keeps nothing.
    void logError(const std::string& message);
    static bool inTable(const nlohmann::json& table, const nlohmann::json& item);
    static std::size_t tableLength(const nlohmann::json& table);

    EventDispatcher& eventDispatcher() { return *events_; }

    // The start-up sequence, run once: seeds the random source, reads the installer again,
    // subscribes `listener` to "util" events, and writes the first-start defaults.
    void init(Handler listener, InitOptions options);

    // Scene changes, the back key and the low-memory flag.
    void changeScene(const std::string& name, SceneParams params = {});
    bool onKeyEvent(const KeyEvent& event);
    bool shouldCloseApp() const;
    void onMemoryWaring(const MemoryWarning& warning);
    bool lowMemory() const;

    // Languages and texts. A missing text is "", never the key.
    std::string returnLanguage() const;
    std::string returnGameLanguage() const;
    void setLastPlayedLanguage(std::string_view code);
    // The key's text in the interface language.
    std::string returnLocalString(std::string_view key) const;
    // The key's text in the interface language with every `##name##` filled from `values`,
    // e.g. `returnLocalString("x", {{"var", 3}})`.
    std::string returnLocalString(std::string_view key, const TextValues& values) const;
    // The key's text in `language` (the interface language when none), `##var##` filled with
    // `var` when given: `returnLocalString("x", "fr", std::nullopt)`.
    std::string returnLocalString(std::string_view key, std::optional<std::string_view> language,
                                  std::optional<TextValue> var) const;
    std::string returnLocalStringWithTable(std::string_view key, const TextValues& values) const;

    // The look: dark mode, colour sets and the background picture.
    bool isDarkMode() const;
    // The stage colour of the current mode (grey 0.1 dark, 0.9 light).
    Color stage_color() const;
    // Fills `object` with colour `index` (1 to 5) of the colour set, resolved from "color".
    void setObjectColor(Node* object, int index);
    // Outlines `object` with colour `index` of the colour set last resolved.
    void setObjectStrokeColor(Node* object, int index) const;
    // A background picture inside `group` (centre it at W / 2, H / 2 and send it to the
    // back), or null when the background is "none_background".
    Sprite* returnBackgroundImage(Group& group);
    // Tints a background picture made earlier for the mode in use now.
    void tint_background(Sprite& picture) const;
    // Saves and loads the background set `name` ("none_background" for none).
    void updateBackgroundImageSheet(std::string_view name);
    const std::string& currentColor() const;
    const std::string& currentBackground() const;

    // The app configuration.
    const GameSettings& gameSettings() const { return *game_settings_; }

    // The player's level per game language.
    int getUserLevel(std::string_view language);
    void setUserLevel(std::string_view language, int level);
    int putUserLevel(std::string_view language);

    // The player's account (start-up step 5 starts it).
    void startBackend();
    UserVgood getUserVgood(std::string_view item_name) const;
    void updateUserVgood(std::string_view item_instance_id, std::int64_t count);
    void setDisplayName(std::optional<std::string> name);
    std::string getDisplayName();
    void backEndUseConsumable(std::string_view item_name);
    void backEndGetUserIventory();
    // A definition of `word` in `language`; the answer comes as a "dictionary" event.
    void getDefinition(std::string_view word, std::string_view language);
    // The account record `accountDetail`; none before the first sign-in of the run.
    const std::optional<AccountRecord>& accountDetail() const;
    // The account's `UserInventory` in the chooser's form; none without an account.
    std::optional<std::vector<InventoryItem>> account_inventory() const;
    // The backend's address once the game's own server is up, or none when it failed to
    // start. Ignored when the configuration names an endpoint.
    void set_backend_endpoint(std::optional<std::string> endpoint);
    // Ends the account's calls in flight (the end of the run, before the HTTP client goes).
    void stop_backend();
    Account& account() { return *account_; }
    const Account& account() const { return *account_; }
    // `account` of every dump: signed in or not, the backend id, reveals, the display name.
    nlohmann::json account_state() const;

    // Platform services. An analytics event, e.g. `logEvent("game", {{"language", "fr"}})`,
    // dropped until analytics started and for a child-directed player.
    void logEvent(std::string_view name, const EventFields& fields = {});
    // A crash-report breadcrumb; dropped until the crash reporter has started.
    void leaveBreadcrumb(std::string_view name);
    // Rewarded videos: whether one can be shown now, and showing one for `reward_type` (its
    // reward comes back as the "util" event of the ads). Nothing is available before the ads
    // layer has started, nor after a low-memory warning.
    bool rewardedAdAvailable() const;
    void showRewarded(std::string_view reward_type);
    // The store-review prompt, when it is ready (on "ios" and "google", without low memory).
    void reviewPopUpShow();
    bool reviewPopupReady() const;
    // Analytics and ads, once per run; the account's triggers call it.
    void startSecundaryServices();
    // Makes the ad network `provider` of `adProviders` with `factory`; before the ads start.
    void register_ad_adapter(std::string provider, AdAdapterFactory factory);
    PlatformServices& platform_services() { return *platform_services_; }
    // `services` of every dump: which services started, the last breadcrumbs, whether a
    // rewarded video is available.
    nlohmann::json services_state() const;

    // Posts a finished game's score: keeps the leaderboard's local best, and sends every score
    // to the platform's own leaderboard (phones) and to the backend ("updateScore2").
    void postScore(int score, std::string_view leaderboard);
    // The local best of a leaderboard, 0 when none.
    int best_score(std::string_view leaderboard);
    // The player's day now, on the device's clock and in its time zone: "YYYY-MM-DD".
    std::string today() const;
    // Asks the backend for the leaderboard `name`; the list arrives as a "leaderboard" event
    // and is kept in `leaderboards`. While a request for that name is out, nothing more is
    // sent.
    void retrieveLeaderboard(const std::string& name);
    // The leaderboard lists received in this run.
    const Leaderboards& leaderboards() const { return *leaderboards_; }
    // Opens the platform's own leaderboard screen ("ios" and "google" with their service);
    // false when the platform has none, and the game shows its own.
    bool show_platform_leaderboards();

    // Run-time fields.
    std::string_view platform() const { return identity_.platform; }
    std::string_view platformSubtype() const { return identity_.platformSubtype; }
    const std::string& vendor() const { return identity_.vendor; }
    float safePixels() const { return screen_.content.safe_top; }
    const std::optional<std::string>& userId() const { return account_->userId(); }
    const std::optional<std::string>& olvarUserId() const { return account_->olvarUserId(); }

    // The app's HTTP client, or null when the app runs without one.
    HttpClient* http() { return http_; }
    Random& random() { return random_; }
    const AppSettings& settings() const { return settings_; }
    std::ostream& log() { return log_; }
    // What the player is to be told about failing saves; the shell shows it in a box.
    SavingWatch& saving_watch() { return *saving_watch_; }

  private:
    void save_if_absent(std::string_view key, SavedValue value);
    std::optional<std::string> saved_text(std::string_view key);

    ScreenContext screen_;
    HttpClient* http_;
    Random& random_;
    const AppSettings& settings_;
    std::ostream& log_;
    std::optional<std::uint64_t> seed_;
    std::function<std::uint64_t()> clock_seconds_;
    // Made before the saved data, whose notices it receives.
    std::unique_ptr<SavingWatch> saving_watch_;
    std::unique_ptr<SavedData> saved_;
    std::unique_ptr<ResourceTables> tables_;
    std::unique_ptr<Texts> texts_;
    std::unique_ptr<GameSettings> game_settings_;
    std::unique_ptr<EventDispatcher> events_;
    std::unique_ptr<PrivacyFlags> privacy_;
    std::unique_ptr<UserLevels> levels_;
    std::unique_ptr<Leaderboards> leaderboards_;
    std::unique_ptr<Scores> scores_;
    std::unique_ptr<Navigation> navigation_;
    std::unique_ptr<Look> look_;
    PlatformIdentity identity_;
    std::unique_ptr<PlatformServices> platform_services_;
    std::unique_ptr<Account> account_;
    EventSubscription init_listener_;
    bool initialised_ = false;
};

}  // namespace lumenta
