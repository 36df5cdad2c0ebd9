// Crash report files as the next start reads them from a folder anyone may write to: any text
// must be refused or give a report that the backend takes as it is, never crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string_view>

#include "crash/report_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto report = lumenta::report_file::parse(text);
    if (!report) return 0;
    lumenta::crash_report_call::Report decoded;
    if (!lumenta::crash_report_call::decode(lumenta::crash_report_call::to_json(*report), decoded)
             .ok() ||
        decoded != *report) {
        std::abort();
    }
    return 0;
}
