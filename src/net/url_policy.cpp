#include "net/url_policy.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>

namespace lumenta {
namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](char c) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    });
    return out;
}

// One number 0..255 in plain decimal: no sign, no leading zero.
bool parse_octet(std::string_view part, int& value) {
    if (part.empty() || part.size() > 3 || (part.size() > 1 && part[0] == '0')) return false;
    value = 0;
    for (char c : part) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return value <= 255;
}

// Four decimal numbers, the first 127. Other spellings ("127.1", octal, hexadecimal) are left
// out on purpose: resolvers disagree about them.
bool is_loopback_ipv4(std::string_view host) {
    int parts = 0;
    for (std::string_view rest = host;;) {
        const std::size_t dot = rest.find('.');
        int value = 0;
        if (!parse_octet(rest.substr(0, dot), value) || (parts == 0 && value != 127)) return false;
        ++parts;
        if (dot == std::string_view::npos) break;
        rest.remove_prefix(dot + 1);
    }
    return parts == 4;
}

bool is_loopback_ipv6(std::string_view host) {
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    }
    if (host.empty() ||
        host.find_first_not_of("0123456789abcdefABCDEF:.") != std::string_view::npos) {
        return false;
    }
    const std::string text(host);
    in6_addr address{};
    return inet_pton(AF_INET6, text.c_str(), &address) == 1 && IN6_IS_ADDR_LOOPBACK(&address);
}

std::string url_part(CURLU* url, CURLUPart part) {
    char* raw = nullptr;
    if (curl_url_get(url, part, &raw, 0) != CURLUE_OK) return {};
    CurlStringPtr owned(raw);
    return owned ? std::string(owned.get()) : std::string();
}

}  // namespace

bool is_loopback_host(std::string_view host) {
    const std::string name = lower(host);
    return name == "localhost" || is_loopback_ipv4(name) || is_loopback_ipv6(name);
}

CheckedUrl CheckedUrl::check(std::string_view url) {
    CheckedUrl checked;
    // An embedded NUL would cut the text libcurl sees short of what the caller meant.
    if (url.find('\0') != std::string_view::npos) return checked;
    checked.url_.reset(curl_url());
    const std::string text(url);
    if (!checked.url_ ||
        curl_url_set(checked.url_.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) {
        checked.url_.reset();
        return checked;
    }
    checked.scheme_ = lower(url_part(checked.url_.get(), CURLUPART_SCHEME));
    checked.host_ = url_part(checked.url_.get(), CURLUPART_HOST);
    const bool zoned = !url_part(checked.url_.get(), CURLUPART_ZONEID).empty();
    checked.loopback_ = !zoned && is_loopback_host(checked.host_);
    if (checked.scheme_ != "http" && checked.scheme_ != "https") {
        checked.verdict_ = UrlVerdict::kUnsupportedScheme;
    } else if (checked.host_.empty()) {
        checked.verdict_ = UrlVerdict::kMalformed;
    } else if (checked.scheme_ == "https" || checked.loopback_) {
        checked.verdict_ = UrlVerdict::kAllowed;
    } else {
        checked.verdict_ = UrlVerdict::kInsecure;
    }
    if (!checked.allowed()) checked.url_.reset();
    return checked;
}

std::string CheckedUrl::refusal() const {
    switch (verdict_) {
        case UrlVerdict::kAllowed:
            return {};
        case UrlVerdict::kMalformed:
            return "malformed URL";
        case UrlVerdict::kUnsupportedScheme:
            return "only http and https URLs are allowed";
        case UrlVerdict::kInsecure:
            return "plain http is allowed only to this machine; use https";
    }
    return "refused URL";
}

}  // namespace lumenta
