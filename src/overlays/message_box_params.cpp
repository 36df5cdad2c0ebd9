/*
 * Turns the parameters of the message boxes and the privacy box into JSON objects. Optional texts
 * go through one helper that writes a key only when a value is present, while the height and the
 * two button flags are written every time. Empty lists are left out as absent texts are.
 */
#include "overlays/message_box_params.h"

#include <nlohmann/json.hpp>

namespace lumenta {
namespace {

void put(nlohmann::json& out, const char* key, const std::optional<std::string>& value) {
    // A present but empty string is still written; only an absent one is skipped.
    if (value) out[key] = *value;
}

}  // namespace

nlohmann::json MessageBoxParams::to_json() const {
    nlohmann::json out = nlohmann::json::object();
    put(out, "header", header);
    put(out, "subHeader", subHeader);
    put(out, "icon", icon);
    out["boxHeight"] = boxHeight;
    out["showCancelButton"] = showCancelButton;
    put(out, "cancelText", cancelText);
    put(out, "cancelActionId", cancelActionId);
    out["showActionButton"] = showActionButton;
    put(out, "showActionText", showActionText);
    put(out, "actionId", actionId);
    if (!actionButtons.empty()) out["actionButtons"] = actionButtons;
    if (!stats.empty()) {
        nlohmann::json list = nlohmann::json::array();
        for (const Stat& stat : stats) {
            nlohmann::json j = {{"label", stat.label}, {"value", stat.value}};
            // A card without this key is a plain one.
            if (stat.highlight) j["highlight"] = true;
            list.push_back(std::move(j));
        }
        out["stats"] = std::move(list);
    }
    return out;
}

nlohmann::json PrivacyParams::to_json() const {
    nlohmann::json out = nlohmann::json::object();
    put(out, "header", header);
    put(out, "subHeader", subHeader);
    return out;
}

}  // namespace lumenta
