#pragma once

#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "base/status.h"

namespace lumenta {

// One ad network of the configuration's `adProviders`: the adapter to load (`provider`), the
// network's app key (`id`), its advert-unit ids by advert type (`keys`), whether the adapter
// logs the network's notices (`debug`) and the adapter's `initOnly` flag.
struct AdProviderEntry {
    std::string provider;
    std::string id;
    std::map<std::string, std::string, std::less<>> keys;
    bool debug = false;
    bool initOnly = false;
    friend bool operator==(const AdProviderEntry&, const AdProviderEntry&) = default;
};

// The configuration's ad networks by platform value, each list in the order the adapters are
// asked in.
using AdProviders = std::map<std::string, std::vector<AdProviderEntry>, std::less<>>;

// Reads `adProviders`: an object of platform values, each a list of entries with a non-empty
// `provider`; `id` and `keys` (an object of texts) may be missing, `debug` and `initOnly` are
// booleans or missing. Anything else is a Corruption status naming the place.
Status parse_ad_providers(const nlohmann::ordered_json& section, AdProviders& out);

// Reads the analytics ids: an object of platform values, each the attribution key as a text.
Status parse_analytics_ids(const nlohmann::ordered_json& section,
                           std::map<std::string, std::string, std::less<>>& out);

}  // namespace lumenta
