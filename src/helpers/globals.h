#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "base/file_system.h"
#include "base/random.h"
#include "engine/app/screen_context.h"
#include "helpers/app_settings.h"
#include "helpers/game_settings.h"
#include "helpers/look.h"
#include "helpers/navigation.h"
#include "helpers/scores.h"
#include "helpers/texts/texts.h"
#include "helpers/user_levels.h"
#include "net/http_client.h"
#include "services/event_dispatcher.h"
#include "services/platform_detection.h"
#include "services/privacy_flags.h"
#include "services/resource_tables.h"
#include "services/saved_data.h"

namespace lumenta {

// Options of `init`; the start-up passes `debug` false, and nothing reads it.
struct InitOptions {
    bool debug = false;
};

// The services hub that every screen receives (as `utils`). It composes the small services
// (saved data, events, navigation, look, platform facts, settings) and carries their
// operations under one roof; its own logic is the wiring and the start-up sequence `init`.
// Owned by the composition root; outlives every scene.
class Globals final {
  public:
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
    };

    explicit Globals(Deps deps);
    Globals(const Globals&) = delete;
    Globals& operator=(const Globals&) = delete;

    // Saved data.
    std::optional<SavedValue> getValue(std::string_view key) { return saved_.getValue(key); }
    std::optional<SavedValue> setValue(std::string_view key, std::optional<SavedValue> value,
                                       bool save) {
        return saved_.setValue(key, std::move(value), save ? Save::kNow : Save::kLater);
    }
    // With a value: saves it as "childDirected" and returns it; without: the saved value.
    std::optional<SavedValue> childDirected(std::optional<int> value = std::nullopt) {
        return privacy_.childDirected(value);
    }

    // A JSON file of the resource directory, or none.
    std::optional<nlohmann::json> getTable(std::string_view file_name) const {
        return tables_.getTable(file_name);
    }
    // False only when the device reports that it is not connected.
    bool networkConnection() const;
    // The app's version as the platform reports it.
    std::string getVersion() const { return screen_.device.version(); }
    // Receives the message of an error nothing else handled; keeps nothing.
    void logError(const std::string& message);
    static bool inTable(const nlohmann::json& table, const nlohmann::json& item);
    static std::size_t tableLength(const nlohmann::json& table);

    EventDispatcher& eventDispatcher() { return events_; }

    // The start-up sequence, run once: seeds the random source, reads the installer again,
    // subscribes `listener` to "util" events, and writes the first-start defaults.
    void init(EventDispatcher::Handler listener, InitOptions options);

    // Scene changes, the back key and the low-memory flag.
    void changeScene(const std::string& name, SceneParams params = {}) {
        navigation_.changeScene(name, std::move(params));
    }
    bool onKeyEvent(const KeyEvent& event) { return navigation_.onKeyEvent(event); }
    bool shouldCloseApp() const { return navigation_.shouldCloseApp(); }
    void onMemoryWaring(const MemoryWarning& warning) { navigation_.onMemoryWaring(warning); }
    bool lowMemory() const { return navigation_.lowMemory(); }

    // Languages and texts. A missing text is "", never the key.
    std::string returnLanguage() const { return texts_.returnLanguage(); }
    std::string returnGameLanguage() const { return texts_.returnGameLanguage(); }
    void setLastPlayedLanguage(std::string_view code) { texts_.setLastPlayedLanguage(code); }
    // The key's text in the interface language.
    std::string returnLocalString(std::string_view key) const {
        return texts_.returnLocalString(key);
    }
    // The key's text in the interface language with every `##name##` filled from `values`,
    // e.g. `returnLocalString("x", {{"var", 3}})`.
    std::string returnLocalString(std::string_view key, const TextValues& values) const {
        return texts_.returnLocalStringWithTable(key, values);
    }
    // The key's text in `language` (the interface language when none), `##var##` filled with
    // `var` when given: `returnLocalString("x", "fr", std::nullopt)`.
    std::string returnLocalString(std::string_view key, std::optional<std::string_view> language,
                                  std::optional<TextValue> var) const {
        return texts_.returnLocalString(key, language, std::move(var));
    }
    std::string returnLocalStringWithTable(std::string_view key, const TextValues& values) const {
        return texts_.returnLocalStringWithTable(key, values);
    }
    const Texts& texts() const { return texts_; }

    // The look: dark mode, colour sets and the background picture.
    bool isDarkMode() const { return look_.isDarkMode(); }
    // Fills `object` with colour `index` (1 to 5) of the colour set, resolved from "color".
    void setObjectColor(Node* object, int index) { look_.setObjectColor(object, index); }
    // Outlines `object` with colour `index` of the colour set last resolved.
    void setObjectStrokeColor(Node* object, int index) const {
        look_.setObjectStrokeColor(object, index);
    }
    // A background picture inside `group` (centre it at W / 2, H / 2 and send it to the
    // back), or null when the background is "none_background".
    Sprite* returnBackgroundImage(Group& group) { return look_.returnBackgroundImage(group); }
    // Saves and loads the background set `name` ("none_background" for none).
    void updateBackgroundImageSheet(std::string_view name) {
        look_.updateBackgroundImageSheet(name);
    }
    const std::string& currentColor() const { return look_.currentColor(); }
    const std::string& currentBackground() const { return look_.currentBackground(); }
    const Look& look() const { return look_; }
    Look& look() { return look_; }

    // The app configuration.
    const GameSettings& gameSettings() const { return game_settings_; }

    // Sets the privacy flags at the first successful sign-in of a run.
    bool setPrivacyFlags(std::optional<std::string_view> country) {
        return privacy_.set_flags(country, getVersion());
    }
    PrivacyFlags& privacy() { return privacy_; }

    // The player's level per game language.
    int getUserLevel(std::string_view language) { return levels_.getUserLevel(language); }
    void setUserLevel(std::string_view language, int level) {
        levels_.setUserLevel(language, level);
    }
    int putUserLevel(std::string_view language) { return levels_.putUserLevel(language); }

    // Posts a finished game's score: keeps the leaderboard's local best.
    void postScore(int score, std::string_view leaderboard) {
        scores_.postScore(score, leaderboard);
    }
    Scores& scores() { return scores_; }

    // Run-time fields.
    std::string_view platform() const { return identity_.platform; }
    std::string_view platformSubtype() const { return identity_.platformSubtype; }
    const std::string& vendor() const { return identity_.vendor; }
    float safePixels() const { return screen_.content.safe_top; }
    const std::optional<std::string>& userId() const { return userId_; }
    const std::optional<std::string>& olvarUserId() const { return olvarUserId_; }

    // The app's HTTP client, or null when the app runs without one.
    HttpClient* http() { return http_; }
    Random& random() { return random_; }
    const AppSettings& settings() const { return settings_; }
    SavedData& saved() { return saved_; }
    std::ostream& log() { return log_; }

  private:
    static PlatformFacts facts_of(const Device& device);
    void save_if_absent(std::string_view key, SavedValue value);
    std::optional<std::string> saved_text(std::string_view key);

    ScreenContext screen_;
    HttpClient* http_;
    Random& random_;
    const AppSettings& settings_;
    std::ostream& log_;
    std::optional<std::uint64_t> seed_;
    std::function<std::uint64_t()> clock_seconds_;
    SavedData saved_;
    ResourceTables tables_;
    Texts texts_;
    GameSettings game_settings_;
    EventDispatcher events_;
    PrivacyFlags privacy_;
    UserLevels levels_;
    Scores scores_;
    Navigation navigation_;
    Look look_;
    PlatformIdentity identity_;
    EventSubscription init_listener_;
    std::optional<std::string> userId_;
    std::optional<std::string> olvarUserId_;
    bool initialised_ = false;
};

}  // namespace lumenta
