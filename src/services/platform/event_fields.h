#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumenta {

// One field of an analytics event, such as `language` = "fr"; an absent value is skipped.
struct EventField {
    std::string key;
    std::optional<std::string> value;
};

// The fields of an analytics event; every event of the app has one at most.
using EventFields = std::vector<EventField>;

// The name an event reaches the analytics service under: the event name followed, for each
// field with a value, by "_" and the value ("game" with `language` "fr" is "game_fr").
std::string sent_event_name(std::string_view name, const EventFields& fields);

}  // namespace lumenta
