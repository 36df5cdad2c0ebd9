// URLs of requests, as the transport's own parser reads them: any text gets a verdict, and an
// allowed plain-HTTP URL always goes to this machine.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "net/curl/checked_url.h"
#include "net/curl/curl_library.h"
#include "net/url_policy.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The transport's library, opened once for the whole run as the game opens it.
    static const std::unique_ptr<const lumenta::CurlLibrary> curl = lumenta::CurlLibrary::open();
    if (!curl) std::abort();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)lumenta::is_loopback_host(text);
    const lumenta::CheckedUrl url = lumenta::CheckedUrl::check(*curl, text);
    if (url.allowed()) {
        if (url.scheme() == "http" && !url.loopback()) std::abort();
        if (url.scheme() != "http" && url.scheme() != "https") std::abort();
        if (url.handle() == nullptr || !url.refusal().empty()) std::abort();
    } else if (url.handle() != nullptr || url.refusal().empty()) {
        std::abort();
    }
    return 0;
}
