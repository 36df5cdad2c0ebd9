#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/file_system.h"
#include "base/random.h"
#include "engine/app/engine.h"
#include "helpers/app_settings.h"
#include "helpers/look.h"
#include "helpers/navigation.h"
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
        Engine& engine;
        FileSystem& files;
        Random& random;
        const AppSettings& settings;
        std::ostream& log;
        // A fixed seed for the random source (the --seed option); none seeds it from the clock.
        std::optional<std::uint64_t> seed;
        // Seconds since the epoch, for seeding; a function so tests can fix it.
        std::function<std::uint64_t()> clock_seconds;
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
    std::string getVersion() const { return engine_.device().version(); }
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

    bool isDarkMode() const { return look_.isDarkMode(); }
    const Look& look() const { return look_; }

    // Sets the privacy flags at the first successful sign-in of a run.
    bool setPrivacyFlags(std::optional<std::string_view> country) {
        return privacy_.set_flags(country, getVersion());
    }
    PrivacyFlags& privacy() { return privacy_; }

    // Run-time fields.
    std::string_view platform() const { return identity_.platform; }
    std::string_view platformSubtype() const { return identity_.platformSubtype; }
    const std::string& vendor() const { return identity_.vendor; }
    float safePixels() const { return engine_.content().safe_top; }
    const std::optional<std::string>& userId() const { return userId_; }
    const std::optional<std::string>& olvarUserId() const { return olvarUserId_; }

    Engine& engine() { return engine_; }
    Random& random() { return random_; }
    const AppSettings& settings() const { return settings_; }
    SavedData& saved() { return saved_; }
    std::ostream& log() { return log_; }

private:
    static PlatformFacts facts_of(const Device& device);
    void save_if_absent(std::string_view key, SavedValue value);
    std::optional<std::string> saved_text(std::string_view key);

    Engine& engine_;
    Random& random_;
    const AppSettings& settings_;
    std::ostream& log_;
    std::optional<std::uint64_t> seed_;
    std::function<std::uint64_t()> clock_seconds_;
    SavedData saved_;
    ResourceTables tables_;
    EventDispatcher events_;
    PrivacyFlags privacy_;
    Navigation navigation_;
    Look look_;
    PlatformIdentity identity_;
    EventSubscription init_listener_;
    std::optional<std::string> userId_;
    std::optional<std::string> olvarUserId_;
    bool initialised_ = false;
};

}  // namespace lumenta
