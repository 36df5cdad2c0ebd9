/*
 * Keeps settings as texts by name: parsing a JSON object decides which names exist, and the
 * setters only replace values under those names, so overrides have to come after the parse.
 */
#include "helpers/app_settings.h"

#include <nlohmann/json.hpp>

#include "base/bounded_json.h"

namespace lumenta {

Status AppSettings::parse(std::string_view json_text, AppSettings& out) {
    nlohmann::json doc;
    if (Status s = read_json(json_text, doc); !s.ok()) return s;
    if (!doc.is_object()) return Status::corruption("settings are not a JSON object");
    AppSettings parsed;
    for (const auto& [name, value] : doc.items()) {
        if (value.is_string()) {
            parsed.values_[name] = value.get<std::string>();
        } else if (value.is_number() || value.is_boolean()) {
            // The number 30 is kept as "30" and true as "true"; null, lists and objects are
            // refused below.
            parsed.values_[name] = value.dump();
        } else {
            return Status::corruption("setting " + name + " is not a text");
        }
    }
    // Replaced only after every entry has passed, so a bad one leaves the old settings in place.
    out = std::move(parsed);
    return Status::success();
}

Status AppSettings::set(const std::string& name, std::string value) {
    const auto it = values_.find(name);
    if (it == values_.end()) return Status::invalid_argument("unknown setting: " + name);
    it->second = std::move(value);
    return Status::success();
}

Status AppSettings::set_from_assignment(std::string_view assignment) {
    const auto eq = assignment.find('=');
    if (eq == std::string_view::npos || eq == 0) {
        return Status::invalid_argument("expected NAME=VALUE, got " + std::string(assignment));
    }
    // Split at the first '=': "A=b=c" sets A to "b=c", and "A=" sets it to an empty text.
    return set(std::string(assignment.substr(0, eq)), std::string(assignment.substr(eq + 1)));
}

std::string AppSettings::get(std::string_view name) const {
    const auto it = values_.find(name);
    // A known setting may be empty too; has() tells the two apart.
    return it == values_.end() ? std::string() : it->second;
}

}  // namespace lumenta
