#pragma once

#include <string>
#include <string_view>

#include "net/curl/curl_handles.h"
#include "net/url_policy.h"

namespace lumenta {

// A URL parsed by libcurl's own parser, so that the host judged here is exactly the host a
// transfer connects to (parsers disagree on tricks like "http://a\@b/"), with the verdict of
// the policy above. Move-only.
class CheckedUrl final {
  public:
    // REQUIRES: `lib` outlives the result.
    static CheckedUrl check(const CurlLibrary& lib, std::string_view url);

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
