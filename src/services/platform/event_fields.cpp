/*
 * Appends values in field order and leaves the keys out; an empty but present value still adds its
 * "_".
 */
#include "services/platform/event_fields.h"

namespace lumenta {

std::string sent_event_name(std::string_view name, const EventFields& fields) {
    std::string sent(name);
    for (const EventField& field : fields) {
        if (!field.value) continue;
        sent += '_';
        sent += *field.value;
    }
    return sent;
}

}  // namespace lumenta
