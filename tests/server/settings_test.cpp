/*
 * Checks how parse_settings turns JSON text into a ServerSettings, and what it reports when it
 * refuses the text. One test overlays a document on a default-constructed struct, one inspects the
 * defaults alone, and one runs a table of bad inputs through the parser. No state is shared: every
 * parse starts from a new struct.
 */
#include "server/settings.h"

#include <gtest/gtest.h>

namespace lumenta::server {
namespace {

TEST(Settings, AFileOverridesTheDefaultsItNames) {
    ServerSettings s;
    ASSERT_TRUE(parse_settings(R"({
        "title_id": "ABC1",
        "new_account_grants": [{"name": "reveal", "count": 3}],
        "daily_grant": null,
        "per_player_limit": {"per_second": 2, "burst": 5},
        "trusted_proxies": ["10.0.0.1"],
        "allowed_origins": ["https://play.example.org"],
        "max_score": 500
    })",
                               s)
                    .ok());
    EXPECT_EQ(s.title_id, "ABC1");
    EXPECT_EQ(s.new_account_grants, (std::vector<Grant>{{"reveal", 3}}));
    // A JSON null leaves the optional empty, so a file can state that there is no daily grant.
    EXPECT_FALSE(s.daily_grant.has_value());
    EXPECT_EQ(s.per_player_limit.burst, 5);
    EXPECT_EQ(s.trusted_proxies, (std::vector<std::string>{"10.0.0.1"}));
    EXPECT_EQ(s.allowed_origins, (std::vector<std::string>{"https://play.example.org"}));
    EXPECT_EQ(s.max_score, 500);
    // Compared with a newly built ServerSettings, so a change to the default leaderboards needs no
    // edit here.
    EXPECT_EQ(s.leaderboards, ServerSettings{}.leaderboards) << "unnamed keys keep their default";
}

TEST(Settings, TheDefaultsGrantRevealsAndTheFreeBackgrounds) {
    const ServerSettings s;
    // Must be an ASSERT: with an empty list the next lines would index past its end.
    ASSERT_FALSE(s.new_account_grants.empty());
    EXPECT_EQ(s.new_account_grants[0].name, "reveal");
    EXPECT_GT(s.new_account_grants[0].count, 0);
    int backgrounds = 0;
    for (const Grant& g : s.new_account_grants) {
        if (g.name.ends_with("_background")) ++backgrounds;
    }
    // An exact count, so adding or removing a default grant whose name ends in "_background" means
    // changing this number too.
    EXPECT_EQ(backgrounds, 7);
}

TEST(Settings, UnknownKeysAndWrongTypesAreRefusedByName) {
    // Each pair holds the input and a piece of text the error message must contain. Nested values
    // are named by their path: a grant without a count is reported as new_account_grants[0], a
    // stray member as daily_grant.extra.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"titel_id": "x"})", "titel_id"},
        {R"({"max_score": "10"})", "max_score"},
        {R"({"max_score": -1})", "max_score"},
        {R"({"new_account_grants": [{"name": "reveal"}]})", "new_account_grants[0]"},
        {R"({"daily_grant": {"name": "reveal", "count": 1, "extra": 2}})", "daily_grant.extra"},
        {R"({"per_address_limit": {"per_second": -2}})", "per_address_limit.per_second"},
        {R"({"threads": 0})", "threads"},
        // Every origin at once, or a page with no origin, is never a configured origin.
        {R"({"allowed_origins": ["*"]})", "allowed_origins"},
        {R"({"allowed_origins": ["null"]})", "allowed_origins"},
        {R"({"allowed_origins": ["play.example.org"]})", "allowed_origins"},
        {R"({"allowed_origins": ["https://play.example.org/"]})", "allowed_origins"},
        {R"([1])", "JSON object"},
    };
    for (const auto& [text, key] : cases) {
        ServerSettings s;
        const Status status = parse_settings(text, s);
        EXPECT_EQ(status.code(), Status::Code::kInvalidArgument) << text;
        EXPECT_NE(status.message().find(key), std::string::npos) << status.message();
    }
}

}  // namespace
}  // namespace lumenta::server
