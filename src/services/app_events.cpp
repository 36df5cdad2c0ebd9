/*
 * Maps each typed event to the name it is dispatched under and to its JSON record. The AppEvent
 * overload of to_json visits the variant and passes on to the overload for the record inside. The
 * "util" records start from a shared base holding name and type, and each overload then adds its
 * own fields.
 */
#include "services/app_events.h"

#include <nlohmann/json.hpp>

namespace lumenta {
namespace text = app_event_text;
using nlohmann::json;

namespace {

// Gives the text form of a flag, for the fields that carry "true" or "false" as strings instead of
// JSON booleans.
std::string_view flag_text(bool flag) {
    return flag ? text::kTrue : text::kFalse;
}

json util_record(std::string_view type) {
    return json{{text::kName, text::kUtil}, {text::kType, type}};
}

// Joins several lambdas into one callable for std::visit; the using declaration brings all their
// call operators into one overload set.
template <typename... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <typename... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

AppEventName event_name(const AppEvent& event) {
    return std::visit(Overloaded{
                          [](const LeaderboardReadyEvent&) { return AppEventName::kLeaderboard; },
                          [](const DictionaryEvent&) { return AppEventName::kDictionary; },
                          [](const auto&) { return AppEventName::kUtil; },
                      },
                      event);
}

std::string_view event_name_text(AppEventName name) {
    switch (name) {
        case AppEventName::kUtil:
            return text::kUtil;
        case AppEventName::kLeaderboard:
            return text::kLeaderboard;
        case AppEventName::kDictionary:
            return text::kDictionary;
    }
    // Reached only by a value that is none of the enumerators; it then counts as "util".
    return text::kUtil;
}

void to_json(json& out, const InitReadyEvent& event) {
    // This assignment replaces the whole of `out`, so it must come before the fields are added.
    out = util_record(text::kTypeInit);
    out[text::kStatus] = text::kStatusReady;
    out[text::kError] = flag_text(event.error);
}

void to_json(json& out, const RewardEarnedEvent& event) {
    out = util_record(text::kTypeAds);
    out[text::kSubtype] = text::kSubtypeRewardedVideo;
    out[text::kPhase] = text::kPhaseReward;
    // Here the status is a JSON boolean, while the other "util" records that have one carry a
    // text.
    out[text::kStatus] = true;
    out[text::kRewardType] = event.rewardType;
}

void to_json(json& out, const AccountDetailEvent&) {
    out = util_record(text::kTypeAccountDetail);
    out[text::kStatus] = text::kStatusRetrieved;
    out[text::kError] = text::kFalse;
}

void to_json(json& out, const CurrencyEvent&) {
    out = util_record(text::kTypeCurrency);
    out[text::kStatus] = text::kStatusUpdate;
    out[text::kError] = text::kFalse;
}

void to_json(json& out, const ConsumableSinkEvent&) {
    out = util_record(text::kTypeConsumableSink);
    out[text::kError] = text::kFalse;
}

void to_json(json& out, const LeaderboardReadyEvent& event) {
    // nlohmann turns a list of pairs that each begin with a string into an object. The error flag
    // goes under "isError" here, not under "error" as in the "util" records, but is still a text.
    out = json{{text::kName, text::kLeaderboard},
               {text::kLeaderboardName, event.leaderboardName},
               {text::kType, text::kTypeInit},
               {text::kStatus, text::kStatusReady},
               {text::kIsError, flag_text(event.isError)}};
}

void to_json(json& out, const DictionaryEvent& event) {
    // The double braces matter: with a single pair of braces the two strings would become an array
    // instead of an object with one field.
    out = json{{text::kName, text::kDictionary}};
    switch (event.status) {
        case DictionaryEvent::Status::kFound:
            out[text::kStatus] = text::kStatusFound;
            out[text::kIsError] = false;
            break;
        case DictionaryEvent::Status::kNotFound:
            out[text::kStatus] = text::kStatusNotFound;
            out[text::kIsError] = true;
            break;
        case DictionaryEvent::Status::kNotSupported:
            // No "isError" is written in this case, so a reader must check that the key exists
            // before using it.
            out[text::kStatus] = text::kStatusNotSupported;
            break;
    }
    out[text::kDefinition] = event.definition;
}

void to_json(json& out, const AppEvent& event) {
    // Overload resolution prefers the exact record type. An alternative without its own to_json
    // would convert back to AppEvent and call this function again without end, so each new event
    // needs an overload.
    std::visit([&out](const auto& e) { to_json(out, e); }, event);
}

}  // namespace lumenta
