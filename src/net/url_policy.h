#pragma once

#include <string>
#include <string_view>

#include "net/curl/curl_handles.h"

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

// A URL parsed by libcurl's own parser, so that the host judged here is exactly the host a
// transfer connects to (parsers disagree on tricks like "http://a\@b/"), with the verdict of
// the policy above. Move-only.
class CheckedUrl final {
  public:
    static CheckedUrl check(std::string_view url);

    UrlVerdict verdict() const { return verdict_; }
    bool allowed() const { return verdict_ == UrlVerdict::kAllowed; }
    // The scheme in lower case; empty when malformed.
    const std::string& scheme() const { return scheme_; }
    // The host as libcurl reads it (IPv4 numbers normalised, IPv6 in brackets); empty when
    // malformed.
    const std::string& host() const { return host_; }
    // True when host() is a loopback host.
    bool loopback() const { return loopback_; }
    // Why the URL is refused, without the URL itself (it may carry secrets); empty if allowed.
    std::string refusal() const;
    // The parsed URL to give to a transfer (CURLOPT_CURLU); null unless allowed.
    CURLU* handle() const { return allowed() ? url_.get() : nullptr; }

  private:
    CheckedUrl() = default;

    UrlVerdict verdict_ = UrlVerdict::kMalformed;
    std::string scheme_;
    std::string host_;
    bool loopback_ = false;
    CurlUrlPtr url_;
};

}  // namespace lumenta
