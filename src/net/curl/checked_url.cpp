/*
 * Has libcurl parse a URL, reads the scheme, host and zone back from that parse, and passes them
 * to the URL policy for a verdict. Early returns keep the default malformed verdict, and the
 * parsed handle is kept only when the verdict allows it.
 */
#include "net/curl/checked_url.h"

#include <algorithm>
#include <cctype>

namespace lumenta {
namespace {

std::string url_part(const CurlLibrary& lib, CURLU* url, CURLUPart part) {
    char* raw = nullptr;
    // A part that the URL lacks is reported as an error too, so absent and failed both come back
    // empty.
    if (lib.url_get(url, part, &raw, 0) != CURLUE_OK) return {};
    CurlStringPtr owned(raw, CurlStringDeleter{&lib});
    return owned ? std::string(owned.get()) : std::string();
}

}  // namespace

CheckedUrl CheckedUrl::check(const CurlLibrary& lib, std::string_view url) {
    CheckedUrl checked;
    // An embedded NUL would cut the text libcurl sees short of what the caller meant.
    if (url.find('\0') != std::string_view::npos) return checked;
    checked.url_ = CurlUrlPtr(lib.url_new(), CurlUrlDeleter{&lib});
    // The view need not end in a NUL, which the C interface relies on, so it is copied first.
    const std::string text(url);
    if (!checked.url_ ||
        lib.url_set(checked.url_.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) {
        checked.url_.reset();
        return checked;
    }
    std::string scheme = url_part(lib, checked.url_.get(), CURLUPART_SCHEME);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](char ch) {
        // The cast matters because tolower is undefined for negative char values.
        return static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    });
    checked.scheme_ = std::move(scheme);
    checked.host_ = url_part(lib, checked.url_.get(), CURLUPART_HOST);
    const bool zoned = !url_part(lib, checked.url_.get(), CURLUPART_ZONEID).empty();
    checked.loopback_ = !zoned && is_loopback_host(checked.host_);
    checked.verdict_ = judge_url(checked.scheme_, checked.host_, zoned);
    if (!checked.allowed()) checked.url_.reset();
    return checked;
}

std::string CheckedUrl::refusal() const {
    return refusal_text(verdict_);
}

}  // namespace lumenta
