#include "helpers/globals.h"

#include "services/saved_keys.h"
#include "services/table_helpers.h"

namespace lumenta {

Globals::Globals(Deps deps)
    : screen_(deps.screen),
      http_(deps.http),
      random_(deps.random),
      settings_(deps.settings),
      log_(deps.log),
      seed_(deps.seed),
      clock_seconds_(std::move(deps.clock_seconds)),
      saved_(deps.files, deps.documents,
             [&log = deps.log](const SavedData::Notice& n) {
                 log << "savedData: " << n.message << std::endl;
             }),
      tables_(deps.files, deps.resources),
      texts_(saved_, deps.screen.device, deps.files, deps.resources),
      game_settings_(GameSettings::load(deps.files, deps.resources, deps.log)),
      privacy_(saved_),
      levels_(saved_),
      scores_(saved_),
      navigation_(deps.screen.scenes, deps.log),
      look_({saved_, deps.screen.device, deps.screen.assets, deps.screen.content, deps.random,
             game_settings_.colors, deps.log}),
      identity_(detect_platform(facts_of(deps.screen.device))) {}

PlatformFacts Globals::facts_of(const Device& device) {
    PlatformFacts facts;
    const std::string os = device.os();
    facts.os = os == "android" ? OperatingSystem::kAndroid
               : os == "ios"   ? OperatingSystem::kIos
                               : OperatingSystem::kDesktop;
    facts.installer = device.installer();
    facts.target_store = device.target_store();
    facts.simulator = device.simulator();
    return facts;
}

bool Globals::networkConnection() const {
    const auto reachable = screen_.device.network_reachable();
    return !reachable.has_value() || *reachable;
}

void Globals::logError(const std::string& message) {
    log_ << "error: " << message << std::endl;
}

bool Globals::inTable(const nlohmann::json& table, const nlohmann::json& item) {
    return lumenta::inTable(table, item);
}

std::size_t Globals::tableLength(const nlohmann::json& table) {
    return lumenta::tableLength(table);
}

void Globals::save_if_absent(std::string_view key, SavedValue value) {
    if (!saved_.getValue(key)) saved_.setValue(key, std::move(value), Save::kNow);
}

std::optional<std::string> Globals::saved_text(std::string_view key) {
    const auto v = saved_.getValue(key);
    if (!v || !v->is_text()) return std::nullopt;
    return v->text();
}

void Globals::init(EventDispatcher::Handler listener, InitOptions /*options*/) {
    if (initialised_) return;
    initialised_ = true;
    using namespace saved_keys;

    // The background chosen in an earlier run.
    if (auto background = saved_text(kBackgroundImageSheetName);
        background && !background->empty()) {
        look_.updateBackgroundImageSheet(*background);
    }

    // The puzzle generator draws from this source; it is seeded once, here.
    random_.seed_with(seed_ ? *seed_ : clock_seconds_());

    // The languages, then the texts; every screen text is looked up from here on.
    texts_.register_languages();
    if (const Status loaded = texts_.load_translation_file(); !loaded.ok()) {
        log_ << "texts: " << loaded.message() << std::endl;
    }

    // The installer is read again (it can only be known once the app runs).
    if (identity_.platform == platform_text::kIos) {
        identity_.vendor = std::string(platform_text::kAppleStoreVendor);
    } else if (identity_.platform != platform_text::kSimulator) {
        const std::string installer = screen_.device.installer();
        identity_.vendor = installer.empty() ? std::string(platform_text::kNoVendor) : installer;
        saved_.setValue(kLoginPlay, installer == platform_text::kGooglePlayStore ? 1 : 0,
                        Save::kNow);
    }

    if (listener) init_listener_ = events_.subscribe(AppEventName::kUtil, std::move(listener));

    if (auto id = saved_text(kUserId)) {
        userId_ = std::move(id);
    } else if (auto backend_id = saved_text(kOlvarUserId)) {
        saved_.setValue(kUserId, *backend_id, Save::kNow);
        userId_ = std::move(backend_id);
    }
    save_if_absent(kOriginalMenu, 0);
    if (auto backend_id = saved_text(kOlvarUserId); backend_id && !backend_id->empty()) {
        olvarUserId_ = std::move(backend_id);
    }
    look_.prepare_colors();
    if (!saved_.getValue(kDarkMode)) {
        saved_.setValue(kDarkMode, 0, Save::kNow);
        saved_.setValue(kAutoDarkMode, 1, Save::kNow);
        saved_.setValue(kEnglishDefinitions, 0, Save::kNow);
    }
}

}  // namespace lumenta
