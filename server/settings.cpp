/*
 * Turns configuration text into settings by walking the keys of one JSON object and handing most
 * values to a small reader that checks type and range. Each reader returns a Status whose message
 * names the key, and the first failure ends the walk. Values are stored as they are read, so
 * absent keys keep what the caller's settings held, and a failed parse can leave those settings
 * partly changed.
 */
#include "server/settings.h"

#include <nlohmann/json.hpp>

namespace lumenta::server {
namespace {

using nlohmann::json;

// The text in `what` continues a sentence begun by the key, as in "configuration: threads is out
// of range".
Status bad(const std::string& key, const char* what) {
    std::string message = "configuration: ";
    message += key;
    message += ' ';
    message += what;
    return Status::invalid_argument(message);
}

// "key.part", for the messages about a nested key.
std::string nested(const std::string& key, const std::string& part) {
    std::string out = key;
    out += '.';
    out += part;
    return out;
}

Status read_text(const json& v, const std::string& key, std::string& out) {
    if (!v.is_string()) return bad(key, "must be a text");
    out = v.get<std::string>();
    return Status::success();
}

// Both bounds are inclusive, and `hi` must not be negative because it is also compared as
// unsigned. A number written 10.0 is refused, as the parser holds it as floating point.
Status read_int(const json& v, const std::string& key, std::int64_t lo, std::int64_t hi,
                std::int64_t& out) {
    if (!v.is_number_integer()) return bad(key, "must be a whole number");
    // Compared before the signed conversion, which would turn 18446744073709551615 into -1.
    if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(hi)) {
        return bad(key, "is out of range");
    }
    const auto n = v.get<std::int64_t>();
    if (n < lo || n > hi) return bad(key, "is out of range");
    out = n;
    return Status::success();
}

Status read_grant(const json& v, const std::string& key, Grant& out) {
    if (!v.is_object()) return bad(key, "must be an object with name and count");
    for (const auto& [k, item] : v.items()) {
        if (k != "name" && k != "count") return bad(nested(key, k), "is not a known key");
    }
    // Must come before the lookups below: indexing a const json object with an absent key is
    // undefined.
    if (!v.contains("name") || !v.contains("count")) return bad(key, "needs name and count");
    if (Status s = read_text(v["name"], nested(key, "name"), out.name); !s.ok()) return s;
    // The length is counted in bytes, so a name in UTF-8 may reach the limit with fewer than 128
    // characters.
    if (out.name.empty() || out.name.size() > 128) {
        return bad(nested(key, "name"), "must be 1 to 128 bytes");
    }
    return read_int(v["count"], nested(key, "count"), 0, 1'000'000'000, out.count);
}

Status read_limit(const json& v, const std::string& key, RateLimitSetting& out) {
    if (!v.is_object()) return bad(key, "must be an object with per_second and burst");
    for (const auto& [k, item] : v.items()) {
        if (k != "per_second" && k != "burst") return bad(nested(key, k), "is not a known key");
        if (!item.is_number() || item.get<double>() < 0) {
            return bad(nested(key, k), "must be a number of 0 or more");
        }
    }
    // An absent burst takes the rate: {"per_second": 5} gives 5 and 5. An absent rate becomes 0,
    // not the earlier setting, so {"burst": 10} means no limit.
    out.per_second = v.value("per_second", 0.0);
    out.burst = v.value("burst", out.per_second);
    return Status::success();
}

Status read_texts(const json& v, const std::string& key, std::vector<std::string>& out) {
    if (!v.is_array()) return bad(key, "must be a list of texts");
    // The list given replaces the one already in the settings; nothing is merged.
    out.clear();
    for (const auto& item : v) {
        if (!item.is_string()) return bad(key, "must be a list of texts");
        out.push_back(item.get<std::string>());
    }
    return Status::success();
}

}  // namespace

Status parse_settings(std::string_view json_text, ServerSettings& out) {
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // check turns into a Status.
    const json doc = json::parse(json_text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        return Status::invalid_argument("configuration: not a JSON object");
    }
    for (const auto& [key, v] : doc.items()) {
        // Branches that call no reader, such as access_log, leave this as constructed, so a
        // default Status has to count as success.
        Status s;
        std::int64_t n = 0;
        if (key == "title_id") {
            s = read_text(v, key, out.title_id);
        } else if (key == "token_lifetime_seconds") {
            s = read_int(v, key, 60, 365LL * 24 * 3600, out.token_lifetime_seconds);
        } else if (key == "new_account_grants") {
            if (!v.is_array()) return bad(key, "must be a list of grants");
            out.new_account_grants.clear();
            // Stops at the first bad grant. The index goes into the key, so a bad count in the
            // third entry is reported as "new_account_grants[2].count".
            for (std::size_t i = 0; i < v.size() && s.ok(); ++i) {
                Grant g;
                s = read_grant(v[i], key + "[" + std::to_string(i) + "]", g);
                out.new_account_grants.push_back(g);
            }
        } else if (key == "daily_grant") {
            // Null switches the daily grant off, whereas leaving the key out keeps the grant
            // already set.
            if (v.is_null()) {
                out.daily_grant.reset();
            } else {
                Grant g;
                s = read_grant(v, key, g);
                out.daily_grant = g;
            }
        } else if (key == "leaderboards") {
            s = read_texts(v, key, out.leaderboards);
        } else if (key == "max_score") {
            s = read_int(v, key, 0, INT64_MAX, out.max_score);
        } else if (key == "per_address_limit") {
            s = read_limit(v, key, out.per_address_limit);
        } else if (key == "per_player_limit") {
            s = read_limit(v, key, out.per_player_limit);
        } else if (key == "allowed_origins") {
            s = read_texts(v, key, out.allowed_origins);
            for (const std::string& o : out.allowed_origins) {
                // The order matters: back() needs a non-empty text, and an empty one has already
                // been refused for lacking "://".
                if (o == "*" || o == "null" || o.find("://") == std::string::npos ||
                    o.back() == '/') {
                    return bad(key, "must list origins such as \"https://play.example.org\"");
                }
            }
        } else if (key == "trusted_proxies") {
            s = read_texts(v, key, out.trusted_proxies);
        } else if (key == "geoip_database") {
            s = read_text(v, key, out.geoip_database);
        } else if (key == "geoip_database_v6") {
            s = read_text(v, key, out.geoip_database_v6);
        } else if (key == "definitions_folder") {
            s = read_text(v, key, out.definitions_folder);
        } else if (key == "threads") {
            s = read_int(v, key, 1, 1024, n);
            // The range check keeps the value well within an int, so the narrowing loses nothing.
            out.threads = static_cast<int>(n);
        } else if (key == "leaderboard_refresh_ms") {
            s = read_int(v, key, 1, 3'600'000, n);
            out.leaderboard_refresh_ms = static_cast<int>(n);
        } else if (key == "access_log") {
            if (!v.is_boolean()) return bad(key, "must be true or false");
            out.access_log = v.get<bool>();
        } else {
            return bad(key, "is not a known key");
        }
        if (!s.ok()) return s;
    }
    return Status::success();
}

// The path is fixed at compile time by a macro; Server::start uses it when definitions_folder is
// empty.
std::string shipped_definitions_folder() {
    return LUMENTA_SERVER_DEFINITIONS_DIR;
}

}  // namespace lumenta::server
