#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <variant>

// The events of the hub's dispatcher, as typed records. Each record belongs to one event name
// ("util", "leaderboard" or "dictionary"); to_json gives the record with its `name` and
// fields, in the texts that the rest of the app and the logs expect.
namespace lumenta {

// Event names, field names and field values, as they appear in the records.
namespace app_event_text {
inline constexpr std::string_view kUtil = "util";
inline constexpr std::string_view kLeaderboard = "leaderboard";
inline constexpr std::string_view kDictionary = "dictionary";

inline constexpr std::string_view kName = "name";
inline constexpr std::string_view kType = "type";
inline constexpr std::string_view kStatus = "status";
inline constexpr std::string_view kSubtype = "subtype";
inline constexpr std::string_view kPhase = "phase";
inline constexpr std::string_view kError = "error";
inline constexpr std::string_view kIsError = "isError";
inline constexpr std::string_view kRewardType = "rewardType";
inline constexpr std::string_view kLeaderboardName = "leaderboardName";
inline constexpr std::string_view kDefinition = "definition";

inline constexpr std::string_view kTypeInit = "init";
inline constexpr std::string_view kTypeAds = "ads";
inline constexpr std::string_view kTypeAccountDetail = "accountDetail";
inline constexpr std::string_view kTypeCurrency = "currency";
inline constexpr std::string_view kTypeConsumableSink = "consumableSink";
inline constexpr std::string_view kStatusReady = "ready";
inline constexpr std::string_view kStatusRetrieved = "retrieved";
inline constexpr std::string_view kStatusUpdate = "update";
inline constexpr std::string_view kStatusFound = "found";
inline constexpr std::string_view kStatusNotFound = "notFound";
inline constexpr std::string_view kStatusNotSupported = "notSupported";
inline constexpr std::string_view kSubtypeRewardedVideo = "rewardedVideo";
inline constexpr std::string_view kPhaseReward = "reward";
// In "util" and "leaderboard" events the error fields are these texts, not booleans.
inline constexpr std::string_view kTrue = "true";
inline constexpr std::string_view kFalse = "false";
}  // namespace app_event_text

// The three event names, for subscribing.
enum class AppEventName { kUtil, kLeaderboard, kDictionary };

// "util" init/ready: the backend sign-in is over; `error` tells whether it failed.
struct InitReadyEvent {
    bool error = false;
};

// "util" ads: a rewarded video earned its reward of the requested type (`status` true).
struct RewardEarnedEvent {
    std::string rewardType;
};

// "util" accountDetail/retrieved: a fresh inventory replaced the account record's.
struct AccountDetailEvent {};

// "util" currency/update: the player's virtual currency changed.
struct CurrencyEvent {};

// "util" consumableSink: the backend confirmed the use of a consumable.
struct ConsumableSinkEvent {};

// "leaderboard" init/ready: the list of this leaderboard was stored; with `isError` the
// request for it ended without a list, and nothing was stored.
struct LeaderboardReadyEvent {
    std::string leaderboardName;
    bool isError = false;
};

// "dictionary": a definition lookup ended. `isError` follows from the status: false for
// "found", true for "notFound", absent for "notSupported"; `definition` is "" unless found.
// `word` is the word the answer is for, as it was sent (escaped); it lets a screen tell the
// answer to its own question from a late answer to an earlier one, and is not part of the
// record.
struct DictionaryEvent {
    enum class Status { kFound, kNotFound, kNotSupported };
    Status status = Status::kNotFound;
    std::string definition;
    std::string word;
};

using AppEvent = std::variant<InitReadyEvent, RewardEarnedEvent, AccountDetailEvent, CurrencyEvent,
                              ConsumableSinkEvent, LeaderboardReadyEvent, DictionaryEvent>;

// The name an event is dispatched under.
AppEventName event_name(const AppEvent& event);
// The text of an event name: "util", "leaderboard" or "dictionary".
std::string_view event_name_text(AppEventName name);

// The event as its record, `name` included. Found by nlohmann's conversions, so
// `nlohmann::json record = event;` works for a single record and for an AppEvent.
void to_json(nlohmann::json& out, const InitReadyEvent& event);
void to_json(nlohmann::json& out, const RewardEarnedEvent& event);
void to_json(nlohmann::json& out, const AccountDetailEvent& event);
void to_json(nlohmann::json& out, const CurrencyEvent& event);
void to_json(nlohmann::json& out, const ConsumableSinkEvent& event);
void to_json(nlohmann::json& out, const LeaderboardReadyEvent& event);
void to_json(nlohmann::json& out, const DictionaryEvent& event);
void to_json(nlohmann::json& out, const AppEvent& event);

}  // namespace lumenta
