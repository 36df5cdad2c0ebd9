// Support requests as a server takes them in: any text must be refused or give a request that
// writes back to the same request, never crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string_view>

#include "protocol/support_request.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded()) return 0;
    const auto request = lumenta::support_request::parse(document);
    if (!request) return 0;
    if (lumenta::support_request::parse(lumenta::support_request::to_json(*request)) != request) {
        std::abort();
    }
    return 0;
}
