// Reading the configuration's ad networks and attribution keys, and refusing malformed ones.
#include "services/platform/ad_provider_entry.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace lumenta {
namespace {

// Fields left out of an entry take defaults: the second google entry gets an empty id, no keys and
// debug false. A platform with an empty list still gets its key, so at("other") does not throw.
TEST(AdProviders, ReadsEachPlatformsNetworksInOrder) {
    const auto section = nlohmann::ordered_json::parse(R"({
        "google": [{"provider": "b", "id": "x", "keys": {"rewardedVideo": "u"}, "debug": true},
                   {"provider": "a", "initOnly": true}],
        "other": []})");
    AdProviders providers;
    ASSERT_TRUE(parse_ad_providers(section, providers).ok());
    ASSERT_EQ(providers.at("google").size(), 2U);
    EXPECT_EQ(providers.at("google")[0],
              (AdProviderEntry{"b", "x", {{"rewardedVideo", "u"}}, true, false}));
    EXPECT_EQ(providers.at("google")[1], (AdProviderEntry{"a", "", {}, false, true}));
    EXPECT_TRUE(providers.at("other").empty());
}

TEST(AdProviders, RefusesMalformedSections) {
    // The cases go from the outside in: the section, a platform's list, an entry, a missing or
    // empty provider, then wrong types for id, a key's value and debug.
    const char* cases[] = {
        R"([])",
        R"({"google": {}})",
        R"({"google": [1]})",
        R"({"google": [{"id": "x"}]})",
        R"({"google": [{"provider": ""}]})",
        R"({"google": [{"provider": "a", "id": 3}]})",
        R"({"google": [{"provider": "a", "keys": {"rewardedVideo": 1}}]})",
        R"({"google": [{"provider": "a", "debug": "yes"}]})",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        // Starts with an entry of its own, so a parser that clears or fills the output before it
        // has checked the whole section is caught.
        AdProviders providers{{"kept", {}}};
        EXPECT_FALSE(parse_ad_providers(nlohmann::ordered_json::parse(text), providers).ok());
        EXPECT_EQ(providers.count("kept"), 1U) << "a refused section changes nothing";
    }
    std::map<std::string, std::string, std::less<>> ids;
    EXPECT_TRUE(parse_analytics_ids(nlohmann::ordered_json::parse(R"({"ios": "k"})"), ids).ok());
    EXPECT_EQ(ids.at("ios"), "k");
    // An attribution key must be a string; a number is refused rather than converted.
    EXPECT_FALSE(parse_analytics_ids(nlohmann::ordered_json::parse(R"({"ios": 1})"), ids).ok());
}

}  // namespace
}  // namespace lumenta
