#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "server/country_lookup.h"
#include "server/definitions.h"
#include "server/rank_index.h"
#include "server/rate_limiter.h"
#include "server/settings.h"
#include "server/store/store.h"
#include "server/token_cache.h"

namespace lumenta::server {

// One request as the HTTP layer hands it over: the path of a POST, its body, the token header
// when there was one, and the client's address (already taken from a trusted proxy's
// X-Forwarded-For where that applies).
struct BackendRequest {
    std::string_view path;
    std::string_view body;
    std::optional<std::string_view> token;
    std::string address;
};

// The answer: an HTTP status and a JSON body.
struct BackendReply {
    int status = 200;
    std::string body;
};

// The REST calls of the game backend over a store: decoding, checks, the account, inventory,
// score, leaderboard, definition and support-desk logic, and the answer envelopes. No sockets
// here; the HTTP layer feeds it. Safe to call from many threads at once.
class Backend {
  public:
    using Clock = std::function<Micros()>;

    // `countries` may be null (every country is then "NA"). All references must outlive it.
    Backend(Store& store, const ServerSettings& settings, const Definitions& definitions,
            const CountryLookup* countries, Clock clock = {});

    // Builds the in-memory leaderboards from the store.
    Status start();

    BackendReply handle(const BackendRequest& request);

    // True for the paths it answers (every one a POST).
    static bool knows_path(std::string_view path);

    // The failure answer for a status the HTTP layer decides on its own (404, 413, ...).
    static BackendReply error_reply(int status, std::string_view message);

    // The public forms of the store's ids: 16 upper-case hexadecimal digits.
    static std::string public_id(std::int64_t id);
    static std::optional<std::int64_t> parse_public_id(std::string_view text);

  private:
    BackendReply login(const BackendRequest& request, const nlohmann::json& body);
    BackendReply update_display_name(PlayerId player, const nlohmann::json& body);
    BackendReply execute_cloud_script(PlayerId player, const nlohmann::json& body);
    BackendReply leaderboard(PlayerId player, const nlohmann::json& body);
    BackendReply inventory(PlayerId player);
    BackendReply consume_item(PlayerId player, const nlohmann::json& body);
    BackendReply support_request(const BackendRequest& request, const nlohmann::json& body);
    BackendReply crash_report(PlayerId player, const nlohmann::json& body);

    BackendReply store_failure(const Status& status);
    void sync_leaderboards();
    void sweep_tokens(Micros now);

    Store& store_;
    const ServerSettings& settings_;
    const Definitions& definitions_;
    const CountryLookup* countries_;
    Clock clock_;
    RankIndex index_;
    RateLimiter per_address_;
    RateLimiter per_player_;
    TokenCache tokens_;
    std::atomic<std::int64_t> last_sync_{0};
    std::atomic<std::int64_t> last_token_sweep_{0};
};

}  // namespace lumenta::server
