/*
 * Builds the CORS headers for ordinary answers and for preflights. Both paths rest on allows(), an
 * exact match against the configured origins, and nothing changes after construction.
 */
#include "server/cors.h"

#include <algorithm>

namespace lumenta::server {

CorsPolicy::CorsPolicy(std::vector<std::string> allowed_origins, std::string token_header)
    : allowed_(std::move(allowed_origins)), token_header_(std::move(token_header)) {}

bool CorsPolicy::allows(std::string_view origin) const {
    // An empty origin is refused first, and "null" stays refused even if it is configured.
    if (origin.empty() || origin == "null") return false;
    return std::find(allowed_.begin(), allowed_.end(), origin) != allowed_.end();
}

CorsPolicy::Headers CorsPolicy::answer_headers(std::string_view origin) const {
    // Caches must keep answers for different origins apart, allowed or not.
    Headers h = {{"Vary", "Origin"}};
    if (!allows(origin)) return h;
    h.emplace_back("Access-Control-Allow-Origin", std::string(origin));
    return h;
}

std::pair<int, CorsPolicy::Headers> CorsPolicy::preflight(std::string_view origin,
                                                          std::string_view method) const {
    if (!allows(origin) || method != "POST") return {403, {{"Vary", "Origin"}}};
    Headers h = answer_headers(origin);
    h.emplace_back("Access-Control-Allow-Methods", "POST");
    // Browsers block a cross-origin request whose token header is not listed here, so the
    // configured name has to match what pages send.
    h.emplace_back("Access-Control-Allow-Headers", "Content-Type, " + token_header_);
    h.emplace_back("Access-Control-Max-Age", std::to_string(kMaxAgeSeconds));
    return {204, h};
}

}  // namespace lumenta::server
