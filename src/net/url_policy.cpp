/*
 * Decides whether a URL may be used, from its scheme and host alone. judge_url() lets https
 * through to any host and asks is_loopback_host() about plain http. That check lowers the case of
 * the name, then tries "localhost", IPv4 and IPv6 in turn. Nothing is resolved, so a name that
 * merely points to a loopback address does not count.
 */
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
    // "0" passes but "01" does not. The limit of three characters keeps value at 999 or less, so
    // the sum cannot overflow.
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
    // The permitted characters leave out "%", so zone ids fail here, and NUL, which would
    // otherwise cut the text short in c_str() and let the rest go unread.
    if (host.empty() ||
        host.find_first_not_of("0123456789abcdefABCDEF:.") != std::string_view::npos) {
        return false;
    }
    const std::string text(host);
    in6_addr address{};
    return inet_pton(AF_INET6, text.c_str(), &address) == 1 && IN6_IS_ADDR_LOOPBACK(&address);
}

}  // namespace

bool is_loopback_host(std::string_view host) {
    const std::string name = lower(host);
    return name == "localhost" || is_loopback_ipv4(name) || is_loopback_ipv6(name);
}

UrlVerdict judge_url(std::string_view scheme, std::string_view host, bool zoned) {
    const std::string s = lower(scheme);
    if (s != "http" && s != "https") return UrlVerdict::kUnsupportedScheme;
    if (host.empty()) return UrlVerdict::kMalformed;
    // A zone id rules out plain http even for ::1, but makes no difference to https.
    if (s == "https" || (!zoned && is_loopback_host(host))) return UrlVerdict::kAllowed;
    return UrlVerdict::kInsecure;
}

std::string refusal_text(UrlVerdict verdict) {
    switch (verdict) {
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
