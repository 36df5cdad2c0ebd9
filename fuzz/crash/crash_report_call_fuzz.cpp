// Crash report calls as the server takes them in: any body must be refused or give a report
// that writes back to the same report, never crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string_view>

#include "protocol/crash_report_call.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace call = lumenta::crash_report_call;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto body = nlohmann::json::parse(text, nullptr, false);
    if (body.is_discarded()) return 0;
    call::Report report;
    if (!call::decode(body, report).ok()) return 0;
    call::Report again;
    if (!call::decode(call::to_json(report), again).ok() || again != report) std::abort();
    return 0;
}
