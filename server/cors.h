#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumenta::server {

// Which web pages may call the server from a browser: pages served from one of the configured
// origins ("https://play.example.org", scheme, host and port exactly as the browser sends them)
// get the headers that let the browser hand them the answers. Any other origin gets none, so
// the browser keeps the answer from it; calls from outside a browser are not affected.
class CorsPolicy final {
  public:
    using Headers = std::vector<std::pair<std::string, std::string>>;

    // `token_header`: the request header that carries the session token, which pages send.
    CorsPolicy(std::vector<std::string> allowed_origins, std::string token_header);

    // Whether `origin` is one of the configured ones (compared exactly; "null" never is).
    bool allows(std::string_view origin) const;
    // The headers for an answer to a request from `origin`: none when it is not allowed.
    Headers answer_headers(std::string_view origin) const;
    // The answer to a preflight ("OPTIONS" with the method and headers the page wants): the
    // status and headers. An allowed origin asking for POST gets 204 with the permissions;
    // anything else gets 403 and no permissions.
    std::pair<int, Headers> preflight(std::string_view origin, std::string_view method) const;

    // How long a browser may keep a preflight's answer, in seconds.
    static constexpr int kMaxAgeSeconds = 600;

  private:
    std::vector<std::string> allowed_;
    std::string token_header_;
};

}  // namespace lumenta::server
