#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "server/store/store.h"

namespace lumenta::server {

struct RateLimitSetting {
    double per_second = 0;  // 0: no limit
    double burst = 0;
};

// Everything an operator can set in the configuration file (a JSON object whose keys are the
// member names below); the defaults make a fresh server work with the game as it is.
struct ServerSettings {
    // The title id that logins must carry.
    std::string title_id = "4C554D";
    std::int64_t token_lifetime_seconds = std::int64_t{24} * 3600;
    // What a new account is granted: reveals, and each background the game offers for free.
    std::vector<Grant> new_account_grants = {
        {"reveal", 10},           {"wc_background", 1},     {"wcf_background", 1},
        {"cats01_background", 1}, {"cats02_background", 1}, {"wm_background", 1},
        {"hw2020_background", 1}, {"none_background", 1},
    };
    // Granted at the first login of each day (UTC); none when absent or with a count of 0.
    std::optional<Grant> daily_grant = Grant{"reveal", 1};
    // The statistics that "updateScore2" and the leaderboard call accept.
    std::vector<std::string> leaderboards = {"defaultLeaderboard", "noWordList"};
    // Scores are whole numbers from 0 to this.
    std::int64_t max_score = 1'000'000'000;
    RateLimitSetting per_address_limit = {50, 100};
    RateLimitSetting per_player_limit = {20, 40};
    // Addresses of the proxies whose X-Forwarded-For is believed.
    std::vector<std::string> trusted_proxies;
    // The IP-to-country databases; empty for none.
    std::string geoip_database = "/usr/share/GeoIP/GeoIP.dat";
    std::string geoip_database_v6 = "/usr/share/GeoIP/GeoIPv6.dat";
    // The folder of the definitions files; empty for the data shipped with the server.
    std::string definitions_folder;
    // Request threads; each open keep-alive connection holds one.
    int threads = 64;
    // How often the leaderboards read what other processes on the same database wrote.
    int leaderboard_refresh_ms = 500;
    // The origins of the web pages that may call the server from a browser (scheme, host and
    // port, e.g. "https://play.example.org"); none by default.
    std::vector<std::string> allowed_origins;
    // One line per request on stderr (method, path, status, time; never bodies or tokens).
    bool access_log = false;
};

// Reads a configuration file's text over the defaults. Unknown keys and wrong types are
// refused with invalid_argument naming the key.
Status parse_settings(std::string_view json_text, ServerSettings& out);

// The folder of the definitions that ship with the server.
std::string shipped_definitions_folder();

}  // namespace lumenta::server
