/*
 * Turns the configuration's JSON sections into typed maps, checking the kind of each value before
 * reading it. Both public parsers fill a local map and move it into `out` only once the whole
 * section has passed, so a failed parse leaves the caller's map as it was. The first wrong value
 * ends the parse with a Corruption status that names its place.
 */
#include "services/platform/ad_provider_entry.h"

#include <nlohmann/json.hpp>

namespace lumenta {
namespace {

// Fills `out` field by field as the checks pass, so a failure can leave it half filled;
// parse_ad_providers passes a fresh entry and drops it in that case. `where` begins each message:
// a platform "ios" gives "adProviders.ios: no provider".
Status parse_entry(const nlohmann::ordered_json& item, const std::string& where,
                   AdProviderEntry& out) {
    if (!item.is_object()) return Status::corruption(where + ": not an object");
    const auto provider = item.find("provider");
    if (provider == item.end() || !provider->is_string() || provider->get<std::string>().empty()) {
        return Status::corruption(where + ": no provider");
    }
    out.provider = provider->get<std::string>();
    // A missing `id` keeps the empty default, while a null one is present but not a text, so it is
    // refused.
    if (const auto id = item.find("id"); id != item.end()) {
        if (!id->is_string()) return Status::corruption(where + ": id not a text");
        out.id = id->get<std::string>();
    }
    if (const auto keys = item.find("keys"); keys != item.end()) {
        if (!keys->is_object()) return Status::corruption(where + ": keys not an object");
        for (const auto& key : keys->items()) {
            if (!key.value().is_string()) {
                return Status::corruption(where + ": key " + key.key() + " not a text");
            }
            out.keys[key.key()] = key.value().get<std::string>();
        }
    }
    // Each pair ties a field's name to the flag it fills; a missing field leaves that flag false.
    for (const auto& [name, flag] :
         {std::pair{"debug", &out.debug}, std::pair{"initOnly", &out.initOnly}}) {
        const auto it = item.find(name);
        if (it == item.end()) continue;
        if (!it->is_boolean()) return Status::corruption(where + ": " + name + " not a boolean");
        *flag = it->get<bool>();
    }
    return Status::success();
}

}  // namespace

Status parse_ad_providers(const nlohmann::ordered_json& section, AdProviders& out) {
    if (!section.is_object()) return Status::corruption("adProviders not an object");
    AdProviders providers;
    for (const auto& platform : section.items()) {
        const std::string where = "adProviders." + platform.key();
        if (!platform.value().is_array()) return Status::corruption(where + " not a list");
        std::vector<AdProviderEntry> entries;
        for (const auto& item : platform.value()) {
            AdProviderEntry entry;
            if (Status s = parse_entry(item, where, entry); !s.ok()) return s;
            entries.push_back(std::move(entry));
        }
        providers[platform.key()] = std::move(entries);
    }
    out = std::move(providers);
    return Status::success();
}

Status parse_analytics_ids(const nlohmann::ordered_json& section,
                           std::map<std::string, std::string, std::less<>>& out) {
    if (!section.is_object()) return Status::corruption("analyticsIds not an object");
    std::map<std::string, std::string, std::less<>> ids;
    for (const auto& platform : section.items()) {
        if (!platform.value().is_string()) {
            return Status::corruption("analyticsIds." + platform.key() + " not a text");
        }
        ids[platform.key()] = platform.value().get<std::string>();
    }
    out = std::move(ids);
    return Status::success();
}

}  // namespace lumenta
