/*
 * Joins the app's services behind one object and passes many calls straight on to them. The
 * constructor builds the services around one saved-data store and one event dispatcher, and ties
 * those that need each other together with callbacks. init() then does the start-up work once, in
 * a deliberate order: background, random seed, texts, backend, vendor, player identifiers, default
 * switches and the crash reporter last. A few methods add work of their own, such as logging
 * events for a finished level, dropping a repeated leaderboard request or filling in missing saved
 * values.
 */
#include "helpers/globals.h"

#include <array>
#include <ctime>
#include <nlohmann/json.hpp>

#include "helpers/app_settings.h"
#include "helpers/game_settings.h"
#include "helpers/look.h"
#include "helpers/navigation.h"
#include "helpers/scores.h"
#include "helpers/texts/texts.h"
#include "helpers/user_levels.h"
#include "protocol/backend_calls.h"
#include "services/event_dispatcher.h"
#include "services/privacy_flags.h"
#include "services/resource_tables.h"
#include "services/saved_data.h"
#include "services/saved_keys.h"
#include "services/saving_watch.h"
#include "services/table_helpers.h"

namespace lumenta {
namespace {

// Gathers what detect_platform() decides from. An operating system text other than "android" or
// "ios" counts as desktop.
PlatformFacts facts_of(const Device& device) {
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

}  // namespace

// Members are initialised in the order the class declares them, not in the order written here. The
// members that others dereference below, such as saved_, events_ and game_settings_, must
// therefore be declared before their users.
Globals::Globals(Deps deps)
    : screen_(deps.screen),
      http_(deps.http),
      random_(deps.random),
      settings_(deps.settings),
      log_(deps.log),
      seed_(deps.seed),
      clock_seconds_(std::move(deps.clock_seconds)),
      saving_watch_(std::make_unique<SavingWatch>()),
      saved_(std::make_unique<SavedData>(
          deps.files, deps.documents,
          [&log = deps.log, watch = saving_watch_.get()](const SavedData::Notice& n) {
              // The log is captured by reference and the watch as a bare pointer, so both must
              // live as long as the store can send notices. Each notice is logged first and then
              // given to the watch.
              log << "savedData: " << n.message << std::endl;
              watch->on_notice(n);
          })),
      tables_(std::make_unique<ResourceTables>(deps.files, deps.resources)),
      texts_(std::make_unique<Texts>(*saved_, deps.screen.device, deps.files, deps.resources)),
      game_settings_(
          std::make_unique<GameSettings>(GameSettings::load(deps.files, deps.resources, deps.log))),
      events_(std::make_unique<EventDispatcher>()),
      privacy_(std::make_unique<PrivacyFlags>(*saved_)),
      levels_(std::make_unique<UserLevels>(*saved_)),
      leaderboards_(std::make_unique<Leaderboards>(*events_)),
      navigation_(std::make_unique<Navigation>(deps.screen.scenes, deps.log)),
      look_(std::make_unique<Look>(Look::Deps{*saved_, deps.screen.device, deps.screen.assets,
                                              deps.screen.content, deps.random,
                                              game_settings_->colors, deps.log})),
      identity_(detect_platform(facts_of(deps.screen.device))) {
    // Taken as a pointer because the callback that uses it is kept after `deps`, the constructor's
    // parameter, is gone.
    Scheduler* scheduler = &deps.screen.scheduler;
    // Built before the account, although one of its callbacks reads account_. The callbacks look
    // their values up when called, so that one must not run until account_ is set below. For the
    // same reason the vendor callback gives the value that init() works out later, not the one
    // known now.
    platform_services_ = std::make_unique<PlatformServices>(PlatformServices::Deps{
        .crash_reporter = deps.crash_reporter,
        .outside = deps.outside,
        .saved = *saved_,
        .privacy = *privacy_,
        .events = *events_,
        .log = deps.log,
        .platform = std::string(identity_.platform),
        .vendor = [this] { return identity_.vendor; },
        .olvarUserId = [this] { return account_->olvarUserId(); },
        .background = [this] { return look_->currentBackground(); },
        .low_memory = [this] { return navigation_->lowMemory(); },
        .adProviders = game_settings_->adProviders,
        .analytics_ids = game_settings_->analytics_ids,
    });
    // Comes after the platform services because its start_secondary and log_event callbacks reach
    // them through this object. The leaderboards are handed over as a bare pointer and stay owned
    // here.
    account_ = std::make_unique<Account>(Account::Deps{
        .saved = *saved_,
        .events = *events_,
        .privacy = *privacy_,
        .http = deps.http,
        .random = deps.random,
        .log = deps.log,
        .title_id = settings_.get(kBackendTitleSetting),
        .timeout = std::chrono::milliseconds(10000),
        .user_names = game_settings_->userNames,
        .platformSubtype = std::string(identity_.platformSubtype),
        .device_id = deps.screen.device.device_id(),
        .android_api_level = deps.screen.device.android_api_level(),
        .app_version = deps.screen.device.version(),
        .after = [scheduler](double ms,
                             std::function<void()> work) { scheduler->after(ms, std::move(work)); },
        .start_secondary = [this] { startSecundaryServices(); },
        .log_event = [this](const std::string& name) { logEvent(name); },
        .platform = deps.platform_sign_ins,
        .leaderboards = leaderboards_.get(),
    });
    // Has to follow the account: the score callback captures the account's pointer as it is now,
    // and before the step above that would be null. A score passed to the callback leaves as a
    // cloud script call with the leaderboard's name and the number.
    scores_ = std::make_unique<Scores>(
        *saved_, Scores::Deps{
                     .platform = std::string(identity_.platform),
                     .settings = game_settings_.get(),
                     .services = deps.platform_leaderboards,
                     .update_score =
                         [account = account_.get()](std::string_view leaderboard, int score) {
                             account->executeCloudScript(
                                 backend_calls::kUpdateScore,
                                 {{"leaderboard", std::string(leaderboard)}, {"score", score}});
                         },
                 });
    // An endpoint in the settings is applied here and stays in force, since set_backend_endpoint()
    // does nothing while this setting has a value.
    if (std::string endpoint = settings_.get(kBackendEndpointSetting); !endpoint.empty()) {
        account_->set_endpoint(std::move(endpoint));
    }
}

// Defined here, where the includes above make the service types complete, as the unique_ptr
// members need in order to delete them.
Globals::~Globals() = default;

std::optional<SavedValue> Globals::getValue(std::string_view key) {
    return saved_->getValue(key);
}

std::optional<SavedValue> Globals::setValue(std::string_view key, std::optional<SavedValue> value,
                                            bool save) {
    return saved_->setValue(key, std::move(value), save ? Save::kNow : Save::kLater);
}

std::optional<SavedValue> Globals::childDirected(std::optional<int> value) {
    return privacy_->childDirected(value);
}

void Globals::logEvent(std::string_view name, const EventFields& fields) {
    platform_services_->logEvent(name, fields);
}

void Globals::leaveBreadcrumb(std::string_view name) {
    platform_services_->leaveBreadcrumb(name);
}

bool Globals::rewardedAdAvailable() const {
    return platform_services_->rewardedAdAvailable();
}

void Globals::showRewarded(std::string_view reward_type) {
    platform_services_->showRewarded(reward_type);
}

void Globals::reviewPopUpShow() {
    platform_services_->reviewPopUpShow();
}

bool Globals::reviewPopupReady() const {
    return platform_services_->reviewPopupReady();
}

// Also reached from the account, whose start_secondary callback calls it, so the moment it runs
// can be the account's choice.
void Globals::startSecundaryServices() {
    platform_services_->startSecundaryServices();
}

void Globals::register_ad_adapter(std::string provider, AdAdapterFactory factory) {
    platform_services_->add_ad_adapter(std::move(provider), std::move(factory));
}

nlohmann::json Globals::services_state() const {
    return platform_services_->state();
}

std::optional<nlohmann::json> Globals::getTable(std::string_view file_name) const {
    return tables_->getTable(file_name);
}

std::string Globals::getVersion() const {
    return screen_.device.version();
}

void Globals::changeScene(const std::string& name, SceneParams params) {
    navigation_->changeScene(name, std::move(params));
}

bool Globals::onKeyEvent(const KeyEvent& event) {
    return navigation_->onKeyEvent(event);
}

bool Globals::shouldCloseApp() const {
    return navigation_->shouldCloseApp();
}

void Globals::onMemoryWaring(const MemoryWarning& warning) {
    navigation_->onMemoryWaring(warning);
}

bool Globals::lowMemory() const {
    return navigation_->lowMemory();
}

std::string Globals::returnLanguage() const {
    return texts_->returnLanguage();
}

std::string Globals::returnGameLanguage() const {
    return texts_->returnGameLanguage();
}

void Globals::setLastPlayedLanguage(std::string_view code) {
    texts_->setLastPlayedLanguage(code);
}

std::string Globals::returnLocalString(std::string_view key) const {
    return texts_->returnLocalString(key);
}

std::string Globals::returnLocalString(std::string_view key, const TextValues& values) const {
    // Gives the same result as returnLocalStringWithTable() with these values; both names lead to
    // one method.
    return texts_->returnLocalStringWithTable(key, values);
}

std::string Globals::returnLocalString(std::string_view key,
                                       std::optional<std::string_view> language,
                                       std::optional<TextValue> var) const {
    return texts_->returnLocalString(key, language, std::move(var));
}

std::string Globals::returnLocalStringWithTable(std::string_view key,
                                                const TextValues& values) const {
    return texts_->returnLocalStringWithTable(key, values);
}

bool Globals::isDarkMode() const {
    return look_->isDarkMode();
}

Color Globals::stage_color() const {
    return look_->stage_color();
}

void Globals::setObjectColor(Node* object, int index) {
    look_->setObjectColor(object, index);
}

void Globals::setObjectStrokeColor(Node* object, int index) const {
    look_->setObjectStrokeColor(object, index);
}

Sprite* Globals::returnBackgroundImage(Group& group) {
    return look_->returnBackgroundImage(group);
}

void Globals::tint_background(Sprite& picture) const {
    look_->tint_background(picture);
}

void Globals::updateBackgroundImageSheet(std::string_view name) {
    look_->updateBackgroundImageSheet(name);
}

// Refers to the look's own text, so a caller that needs the name to stay fixed must copy it.
const std::string& Globals::currentColor() const {
    return look_->currentColor();
}

const std::string& Globals::currentBackground() const {
    return look_->currentBackground();
}

int Globals::getUserLevel(std::string_view language) {
    return levels_->getUserLevel(language);
}

void Globals::setUserLevel(std::string_view language, int level) {
    levels_->setUserLevel(language, level);
}

// Events follow the level that UserLevels returns: 20 logs "levelComplete" and then "game", while
// 21 logs only "game".
int Globals::putUserLevel(std::string_view language) {
    const int level = levels_->putUserLevel(language);
    if (level % 10 == 0) logEvent("levelComplete");
    logEvent("game", {{"language", std::string(language)}});
    return level;
}

void Globals::startBackend() {
    account_->startBackend();
}

UserVgood Globals::getUserVgood(std::string_view item_name) const {
    return account_->getUserVgood(item_name);
}

void Globals::updateUserVgood(std::string_view item_instance_id, std::int64_t count) {
    account_->updateUserVgood(item_instance_id, count);
}

void Globals::setDisplayName(std::optional<std::string> name) {
    account_->setDisplayName(std::move(name));
}

std::string Globals::getDisplayName() {
    return account_->getDisplayName();
}

void Globals::backEndUseConsumable(std::string_view item_name) {
    account_->backEndUseConsumable(item_name);
}

void Globals::backEndGetUserIventory() {
    account_->backEndGetUserIventory();
}

void Globals::getDefinition(std::string_view word, std::string_view language) {
    account_->getDefinition(word, language);
}

// Refers to the account's own record, which is empty while there is none; keep a copy if later
// changes must not show.
const std::optional<AccountRecord>& Globals::accountDetail() const {
    return account_->accountDetail();
}

std::optional<std::vector<InventoryItem>> Globals::account_inventory() const {
    const auto& record = account_->accountDetail();
    // No record gives no list at all, which callers can tell from the empty list of a player who
    // owns nothing.
    if (!record) return std::nullopt;
    std::vector<InventoryItem> items;
    items.reserve(record->UserInventory.size());
    for (const AccountItem& owned : record->UserInventory) {
        // Only the display name and the instance identifier are carried over; the other fields of
        // the item keep their defaults.
        InventoryItem item;
        item.DisplayName = owned.DisplayName;
        item.ItemInstanceId = owned.ItemInstanceId;
        items.push_back(std::move(item));
    }
    return items;
}

void Globals::stop_backend() {
    account_->stop();
}

void Globals::set_backend_endpoint(std::optional<std::string> endpoint) {
    // The constructor has already applied an endpoint from the settings, and it takes precedence:
    // with one configured, the argument is dropped, even when it is none.
    if (!settings_.get(kBackendEndpointSetting).empty()) return;
    account_->set_endpoint(std::move(endpoint));
}

nlohmann::json Globals::account_state() const {
    // The name is read from the saved data as it stands. When it is missing or not a text, the
    // state shows null.
    const auto name = saved_->getValue(saved_keys::kDisplayName);
    // The player's identifier is reported only as present or absent, so its value does not appear
    // in the state.
    return {
        {"signedIn", account_->signed_in()},
        {"olvarUserId", account_->olvarUserId().has_value()},
        {"reveals", account_->getUserVgood("reveal").number},
        {"displayName", name && name->is_text() ? nlohmann::json(name->text()) : nlohmann::json()},
    };
}

void Globals::postScore(int score, std::string_view leaderboard) {
    scores_->postScore(score, leaderboard);
}

int Globals::best_score(std::string_view leaderboard) {
    return scores_->best(leaderboard);
}

// The day in the device's local time zone, such as "2031-04-09". Those ten characters and the
// closing null fit the buffer of 16. A time that cannot be converted gives an empty text, so
// callers must not take the result for a date unchecked.
std::string Globals::today() const {
    const auto now = static_cast<std::time_t>(clock_seconds_());
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) return {};
    std::array<char, 16> day{};
    const std::size_t n = std::strftime(day.data(), day.size(), "%Y-%m-%d", &local);
    return {day.data(), n};
}

void Globals::retrieveLeaderboard(const std::string& name) {
    // A second request for the same board is dropped while the first is marked as pending. The
    // mark is set before the account is asked, so it already stands if that call leads back here.
    if (leaderboards_->pending(name)) return;
    leaderboards_->set_pending(name);
    account_->retrieveLeaderboard(name);
}

bool Globals::show_platform_leaderboards() {
    return scores_->show_platform_leaderboards();
}

bool Globals::networkConnection() const {
    const auto reachable = screen_.device.network_reachable();
    // A device that cannot tell counts as connected: only a definite "not reachable" gives false.
    // WordLookup therefore still sends its request in the unknown case and relies on its timer if
    // no answer comes.
    return !reachable.has_value() || *reachable;
}

void Globals::logError(const std::string& message) {
    // std::endl flushes the stream, so the message is passed on at once rather than left in the
    // buffer.
    log_ << "error: " << message << std::endl;
}

bool Globals::inTable(const nlohmann::json& table, const nlohmann::json& item) {
    // The namespace is needed here and in tableLength(): the bare name would find this member
    // first and call itself without end.
    return lumenta::inTable(table, item);
}

std::size_t Globals::tableLength(const nlohmann::json& table) {
    return lumenta::tableLength(table);
}

void Globals::save_if_absent(std::string_view key, SavedValue value) {
    // Tests whether a value is there, not what it is, so a saved 0 is kept. A missing one is
    // written at once rather than with a later save.
    if (!saved_->getValue(key)) saved_->setValue(key, std::move(value), Save::kNow);
}

// None for a missing key and also for a value of another kind. An empty text is returned as such,
// so callers that cannot use one have to test for it themselves.
std::optional<std::string> Globals::saved_text(std::string_view key) {
    const auto v = saved_->getValue(key);
    if (!v || !v->is_text()) return std::nullopt;
    return v->text();
}

void Globals::init(Handler listener, InitOptions /*options*/) {
    // Only the first call does the work; a later one returns here, and its listener is never
    // subscribed.
    if (initialised_) return;
    initialised_ = true;
    using namespace saved_keys;

    // The background chosen in an earlier run.
    if (auto background = saved_text(kBackgroundImageSheetName);
        background && !background->empty()) {
        // Skipped when the name is missing, not a text or empty, which leaves the background the
        // look already has.
        look_->updateBackgroundImageSheet(*background);
    }

    // The puzzle generator draws from this source; it is seeded once, here.
    random_.seed_with(seed_ ? *seed_ : clock_seconds_());

    // The languages, then the texts; every screen text is looked up from here on.
    texts_->register_languages();
    // Comes after the languages are registered. A failure is logged and the start goes on, so the
    // steps below cannot assume that the texts were loaded.
    if (const Status loaded = texts_->load_translation_file(); !loaded.ok()) {
        log_ << "texts: " << loaded.message() << std::endl;
    }

    // The backend: the client's sign-in, the game services and the secondary services' timer.
    account_->startBackend();

    // The installer is read again (it can only be known once the app runs).
    if (identity_.platform == platform_text::kIos) {
        // On this platform the vendor is fixed, so the installer is not asked and the Google Play
        // flag below is left alone.
        identity_.vendor = std::string(platform_text::kAppleStoreVendor);
    } else if (identity_.platform != platform_text::kSimulator) {
        // Reached on platforms other than iOS and the simulator. An empty installer becomes the
        // "no vendor" text, so the vendor callback does not hand out an empty one.
        const std::string installer = screen_.device.installer();
        identity_.vendor = installer.empty() ? std::string(platform_text::kNoVendor) : installer;
        // Written on each start, not only when absent, so it follows the installer: 1 when that is
        // the Google Play store, 0 for another or an empty one.
        saved_->setValue(kLoginPlay, installer == platform_text::kGooglePlayStore ? 1 : 0,
                         Save::kNow);
    }

    // The store-review prompt (on "ios" and "google") and the social network (not on the
    // simulator) start in the background.
    platform_services_->prepare_review_prompt();
    platform_services_->start_social_network();

    // Subscribed only when there is something to call, since invoking an empty std::function
    // throws.
    if (listener) init_listener_ = events_->subscribe(AppEventName::kUtil, std::move(listener));

    // A saved user identifier wins. The backend's stands in only when there is none, and is then
    // saved under the user key too, so that the next start takes this first branch.
    if (auto id = saved_text(kUserId)) {
        account_->set_user_id(std::move(id));
    } else if (auto backend_id = saved_text(kOlvarUserId)) {
        // Passed as a copy, because the next line moves the text out of backend_id; the two lines
        // cannot change places.
        saved_->setValue(kUserId, *backend_id, Save::kNow);
        account_->set_user_id(std::move(backend_id));
    }
    save_if_absent(kOriginalMenu, 0);
    // A sign-in that came before this step named the player already.
    if (auto backend_id = saved_text(kOlvarUserId);
        backend_id && !backend_id->empty() && !account_->olvarUserId()) {
        account_->set_olvar_user_id(std::move(backend_id));
    }
    // Runs before the dark mode defaults below are written, so it cannot count on those keys being
    // there on a first start.
    look_->prepare_colors();
    // Each default only where its own key is absent: a darkMode the file held in a form that
    // cannot be read must not reset the player's other switches with it.
    save_if_absent(kDarkMode, 0);
    // Starts at 1, unlike its neighbours: where nothing was saved, the automatic mode is on while
    // dark mode itself is off.
    save_if_absent(kAutoDarkMode, 1);
    // WordLookup asks for exactly 1 here, so this default keeps English definitions off until
    // another value is saved.
    save_if_absent(kEnglishDefinitions, 0);

    // Last, so that the first breadcrumb marks a finished start.
    platform_services_->start_crash_reporter();
}

}  // namespace lumenta
