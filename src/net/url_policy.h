#pragma once

#include <string>
#include <string_view>

namespace lumenta {

// Whether a request may go to a URL: HTTPS to any host, plain HTTP only to this machine.
enum class UrlVerdict {
    kAllowed,
    kMalformed,          // not an absolute URL the transfer library accepts
    kUnsupportedScheme,  // neither http nor https
    kInsecure,           // plain http to a host that is not a loopback host
};

// True for host names of this machine: "localhost", IPv4 addresses in 127.0.0.0/8 written as
// four decimal numbers without leading zeros, and the IPv6 address ::1 (in brackets or not).
// Letter case does not matter. Anything else, "localhost." and zone ids included, is false.
bool is_loopback_host(std::string_view host);

// The verdict for a URL that the transport's own parser split into `scheme` (any case) and
// `host` (empty when it has none); `zoned` when the host carried an IPv6 zone id. Each
// transport parses with the parser it connects with, so the host judged is the host reached.
UrlVerdict judge_url(std::string_view scheme, std::string_view host, bool zoned);

// Why a URL with this verdict is refused, without the URL itself (it may carry secrets);
// empty when allowed.
std::string refusal_text(UrlVerdict verdict);

}  // namespace lumenta
