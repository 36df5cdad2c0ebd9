/*
 * Starts the backend client and the game services once a start request and an endpoint decision
 * have both arrived, in either order, then turns their notices into account state, saved values
 * and events. The client's notices drive the sign-in, currency and inventory; those of the game
 * services bring names, definitions and leaderboards. Delayed work reaches the object through a
 * shared cell that the destructor clears. Nothing here is locked, so calls, notices and timers
 * must all come on one thread.
 */
#include "account/account.h"

#include <random>

#include "base/utf8.h"
#include "protocol/backend_calls.h"
#include "services/app_events.h"
#include "services/platform_detection.h"
#include "services/saved_keys.h"

namespace lumenta {
namespace {

constexpr int kLargestNameNumber = 999;

// 128 bits from the system's entropy source, as 32 hexadecimal digits. Not the app's seeded
// random source: two installs started in the same second must not get the same id.
std::string fresh_install_id() {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::random_device entropy;
    std::string id;
    id.reserve(32);
    for (int i = 0; i < 4; ++i) {
        std::uint32_t word = entropy();
        // Each word gives eight digits, lowest four bits first: 0x0000001F becomes "f1000000". The
        // order is of no matter for a random id.
        for (int d = 0; d < 8; ++d, word >>= 4) id.push_back(kDigits[word & 0x0F]);
    }
    return id;
}

}  // namespace

// The cell holds this object's address, which stays right because the class can be neither copied
// nor moved.
Account::Account(Deps deps) : deps_(std::move(deps)), alive_(std::make_shared<Account*>(this)) {}

Account::~Account() {
    *alive_ = nullptr;
}

// Only the first call counts, even one without an address, and an empty text is taken as none.
// `endpoint_known_` therefore means that the question is settled, not that there is a backend.
void Account::set_endpoint(std::optional<std::string> endpoint) {
    if (endpoint_known_) return;
    endpoint_known_ = true;
    if (endpoint && !endpoint->empty()) endpoint_ = std::move(endpoint);
    if (start_asked_) begin();
}

// The subtype and the matching service must both be there: an iOS subtype with a null
// `game_center` gives false, and the first login then sends the game's own name.
bool Account::has_platform_sign_in() const {
    namespace p = platform_text;
    const std::string& s = deps_.platformSubtype;
    const PlatformSignIns& k = deps_.platform;
    return (s == p::kHuawei && k.huawei != nullptr) || (s == p::kAmazon && k.amazon != nullptr) ||
           (s == p::kIos && k.game_center != nullptr) ||
           (s == p::kGoogle && k.play_games != nullptr);
}

// A saved value that is empty or not text counts as missing and is overwritten by a new id, which
// later calls read back.
std::string Account::install_id() {
    if (const auto saved = deps_.saved.getValue(kInstallIdKey);
        saved && saved->is_text() && !saved->text().empty()) {
        return saved->text();
    }
    std::string id = fresh_install_id();
    deps_.saved.setValue(kInstallIdKey, id, Save::kNow);
    return id;
}

// Goes by the subtype alone, unlike has_platform_sign_in, so a phone uses its device id even
// without a platform service. A phone whose device id is empty falls back to the install id.
std::string Account::login_id() {
    namespace p = platform_text;
    const std::string& s = deps_.platformSubtype;
    const bool device_login = s == p::kHuawei || s == p::kAmazon || s == p::kIos || s == p::kGoogle;
    if (device_login && !deps_.device_id.empty()) return deps_.device_id;
    return install_id();
}

void Account::startBackend() {
    if (start_asked_) return;
    start_asked_ = true;
    // The secondary services wait for the sign-in at most this long, backend or not.
    if (deps_.after) {
        // Armed before the endpoint check, so the time runs from the request: if the address comes
        // after 2000 ms, the sign-in has 1000 ms left before the secondary services start without
        // it.
        deps_.after(kSecondaryServicesMs, [alive = alive_] {
            if (*alive != nullptr) (*alive)->start_secondary_once();
        });
    }
    if (endpoint_known_) begin();
}

// Reached from whichever of startBackend and set_endpoint comes second.
void Account::begin() {
    if (started_) return;
    started_ = true;
    if (deps_.http == nullptr || !endpoint_) {
        // No backend to reach: the client cannot initialise. Reported on a later turn, as an
        // answer would be, so that the start-up listener is in place.
        if (deps_.after) {
            // The error notice made here takes the same path as a failed init from the client, so
            // the offline reactions are written once, in on_backend.
            deps_.after(0, [alive = alive_] {
                if (*alive != nullptr) {
                    (*alive)->on_backend(BackendNotice::of(BackendNoticeType::kInit, true));
                }
            });
        }
        return;
    }
    const BackendAddress address{*endpoint_, deps_.title_id, deps_.timeout};
    const std::string id = login_id();
    // These callbacks hold a plain `this`, unlike the timers, because the account owns both
    // services and they go no later than it does.
    client_ = std::make_unique<BackendClient>(
        *deps_.http, address, id, [this](const BackendNotice& n) { on_backend(n); },
        [this](const BackendLogEvent& e) {
            if (deps_.log_event) deps_.log_event(e.name);
        });
    game_services_ = std::make_unique<GameServices>(
        *deps_.http, address, deps_.platform,
        [this](const GameServicesNotice& n) { on_game_services(n); });
    // Both objects exist before either is started, so an init notice raised during load would
    // already find `game_services_`.
    client_->load();
    game_services_->start(deps_.platformSubtype, id, deps_.android_api_level);
}

// Leaves both pointers null, which the operations check before they send anything. `started_`
// stays set, so the backend cannot be started again on this object.
void Account::stop() {
    client_.reset();
    game_services_.reset();
}

// The timer, a failed init and a successful sign-in all lead here, and the first one wins. A
// failed sign-in does not call it and leaves the start to the timer.
void Account::start_secondary_once() {
    if (secondary_started_) return;
    secondary_started_ = true;
    if (deps_.start_secondary) deps_.start_secondary();
}

// --- Reactions ----------------------------------------------------------------------------------

void Account::on_backend(const BackendNotice& notice) {
    switch (notice.type) {
        case BackendNoticeType::kInit:
            if (!notice.isError) {
                if (game_services_) {
                    // begin makes this call too, so a run whose init succeeds reaches `start` more
                    // than once.
                    game_services_->start(deps_.platformSubtype, login_id(),
                                          deps_.android_api_level);
                }
            } else {
                deps_.log << "backend: cannot reach the backend; playing offline" << std::endl;
                deps_.events.dispatch(InitReadyEvent{true});
                start_secondary_once();
            }
            return;
        case BackendNoticeType::kAuth:
            // The ids below are read from the client, so a success notice without a client is
            // handled as a failure.
            if (notice.isError || !client_) {
                deps_.log << "backend: the sign-in failed" << std::endl;
                deps_.events.dispatch(InitReadyEvent{true});
                return;
            }
            signed_in_ = true;
            // Both ids begin as the client's. A later login notice from the game services may
            // replace `olvarUserId_`, while `userId_` and the saved value keep this one.
            userId_ = client_->userId();
            olvarUserId_ = client_->userId();
            deps_.saved.setValue(saved_keys::kOlvarUserId, client_->userId(), Save::kNow);
            // An answer without a payload still gives an empty record: the next line dereferences
            // it, and inventory answers are dropped while there is none.
            accountDetail_ = notice.InfoResultPayload.value_or(AccountRecord{});
            deps_.privacy.set_flags(accountDetail_->country, deps_.app_version);
            start_secondary_once();
            // Sent last, so that listeners find the ids, the record and the privacy flags already
            // set.
            deps_.events.dispatch(InitReadyEvent{false});
            return;
        case BackendNoticeType::kCurrency:
            deps_.events.dispatch(CurrencyEvent{});
            return;
        case BackendNoticeType::kConsumeItem:
            if (notice.isError) return;
            // The count comes from the answer rather than from subtracting one here, and it is
            // stored before the event so that listeners read the new number.
            updateUserVgood(notice.ItemInstanceId, notice.RemainingUses);
            deps_.events.dispatch(ConsumableSinkEvent{});
            return;
        case BackendNoticeType::kGetUserInventory:
            // An inventory that comes before the first sign-in has no record to go into and is
            // dropped without an event.
            if (notice.isError || !notice.Inventory || !accountDetail_) return;
            accountDetail_->UserInventory = *notice.Inventory;
            deps_.events.dispatch(AccountDetailEvent{});
            return;
    }
}

// A leaderboard notice is passed on and ends here. Any other runs through the checks below one
// after another, so a single notice can pass more than one of them.
void Account::on_game_services(const GameServicesNotice& notice) {
    if (notice.source == GameServicesNotice::Source::kLeaderboard) {
        on_leaderboard(notice);
        return;
    }
    // Saved before the first-login step, because getDisplayName there may read this name back.
    if (notice.has_data && notice.displayName) setDisplayName(*notice.displayName);
    if (notice.phase == "init" && notice.has_data) {
        // Only a login names the player; a display-name answer carries no id and must not
        // clear the one the hub holds.
        if (notice.source == GameServicesNotice::Source::kLogin && notice.OlvarId &&
            !notice.OlvarId->empty()) {
            olvarUserId_ = *notice.OlvarId;
        }
        // Without a platform game service nothing else names the player to the backend, so
        // the first login of the run sends the name the game made (for the leaderboards).
        if (notice.source == GameServicesNotice::Source::kLogin && !name_sent_ &&
            !has_platform_sign_in() && game_services_) {
            // Set before the calls, so that a login notice raised inside them could not send the
            // name again.
            name_sent_ = true;
            game_services_->set_display_name(getDisplayName());
            game_services_->updateUserTitleDisplayName();
        }
    }
    if (notice.subType == "retrieveDef") {
        DictionaryEvent event;
        // Every status other than "found" becomes kNotFound and carries no definition; the word is
        // passed on in both cases.
        event.status = notice.status == "found" ? DictionaryEvent::Status::kFound
                                                : DictionaryEvent::Status::kNotFound;
        if (event.status == DictionaryEvent::Status::kFound) event.definition = notice.definition;
        event.word = notice.word;
        deps_.events.dispatch(event);
    }
}

// `subType` carries the leaderboard's name, the same key that retrieveLeaderboard uses for a
// failure. A notice without a list counts as a failed request.
void Account::on_leaderboard(const GameServicesNotice& notice) {
    if (deps_.leaderboards == nullptr) return;
    if (notice.leaderboard) {
        deps_.leaderboards->store(notice.subType, *notice.leaderboard);
    } else {
        deps_.leaderboards->fail(notice.subType);
    }
}

// --- Operations ---------------------------------------------------------------------------------

UserVgood Account::getUserVgood(std::string_view item_name) const {
    if (!accountDetail_) return {};
    for (const AccountItem& item : accountDetail_->UserInventory) {
        // Matches by display name, while updateUserVgood matches by instance id. With two items of
        // one name, the earlier in the inventory is returned whatever its uses.
        if (item.DisplayName == item_name) return {item.RemainingUses, item.ItemInstanceId};
    }
    return {};
}

// Sets the count outright. An unknown id changes nothing, and an item that reaches 0 stays in the
// list.
void Account::updateUserVgood(std::string_view item_instance_id, std::int64_t count) {
    if (!accountDetail_) return;
    for (AccountItem& item : accountDetail_->UserInventory) {
        if (item.ItemInstanceId == item_instance_id) {
            item.RemainingUses = count;
            return;
        }
    }
}

// A missing, empty or badly encoded name leaves the saved one as it was, so this cannot be used to
// clear it.
void Account::setDisplayName(std::optional<std::string> name) {
    if (!name || name->empty() || !utf8::is_valid(*name)) return;
    deps_.saved.setValue(saved_keys::kDisplayName, *name, Save::kNow);
}

// Takes the client's name first, then the saved one, and only then makes one up. The result is
// passed to setDisplayName, so a made-up name is found again by the next call instead of being
// drawn anew.
std::string Account::getDisplayName() {
    std::string name;
    if (client_ && !client_->displayName().empty()) {
        name = client_->displayName();
    } else if (const auto saved = deps_.saved.getValue(saved_keys::kDisplayName);
               saved && saved->is_text() && !saved->text().empty()) {
        name = saved->text();
    } else if (!deps_.user_names.empty()) {
        // With two configured names `last` is 1, so the index is drawn between 0 and 1; the empty
        // list is ruled out above, where `last` would be -1.
        const int last = static_cast<int>(deps_.user_names.size()) - 1;
        name = deps_.user_names[static_cast<std::size_t>(deps_.random.between(0, last))] +
               std::to_string(deps_.random.between(1, kLargestNameNumber));
    } else {
        name = "Player" + std::to_string(deps_.random.between(1, kLargestNameNumber));
    }
    setDisplayName(name);
    return name;
}

// Needs the record of a sign-in, since the item's instance id is looked up there. The local count
// stays as it is until the kConsumeItem notice arrives.
void Account::backEndUseConsumable(std::string_view item_name) {
    if (!client_) return;
    const UserVgood owned = getUserVgood(item_name);
    if (!owned.ItemInstanceId) return;
    client_->consumeItem(*owned.ItemInstanceId);
}

void Account::getDefinition(std::string_view word, std::string_view language) {
    // Cleaned before the language check, so the "not supported" event carries the word in the form
    // a request would have sent.
    const std::string sent = backend_calls::cleanWord(word);
    if (language == kNoDefinitionsLanguage) {
        // No service gives definitions in Catalan: answered at once, nothing is sent.
        DictionaryEvent event;
        event.status = DictionaryEvent::Status::kNotSupported;
        event.word = sent;
        deps_.events.dispatch(event);
        return;
    }
    // Before the backend started there is no one to ask; the caller's time-out ends the wait.
    if (!game_services_) return;
    // The answer returns through on_game_services as a "retrieveDef" notice, which becomes the
    // event.
    game_services_->executeCloudScript(backend_calls::kRetrieveDefinition,
                                       {{"ln", language}, {"word", sent}});
}

// The answer arrives in on_backend as a kGetUserInventory notice, which replaces the whole stored
// inventory.
void Account::backEndGetUserIventory() {
    if (!client_) return;
    client_->getUserInventory();
}

void Account::executeCloudScript(std::string_view name, nlohmann::json arguments) {
    if (!game_services_) return;
    game_services_->executeCloudScript(name, std::move(arguments));
}

void Account::retrieveLeaderboard(const std::string& name) {
    if (game_services_) {
        game_services_->retrieveLeaderboard(name);
        return;
    }
    // No backend to ask (offline, or not started yet): the request ends at once, on a later
    // turn as an answer would, so that the asker is ready for it.
    if (deps_.leaderboards == nullptr || !deps_.after) return;
    // The name is copied into the work, because the caller's string may be gone by the time it
    // runs.
    deps_.after(0, [alive = alive_, name] {
        if (*alive != nullptr && (*alive)->deps_.leaderboards != nullptr) {
            (*alive)->deps_.leaderboards->fail(name);
        }
    });
}

}  // namespace lumenta
