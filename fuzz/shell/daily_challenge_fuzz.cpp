// "dc.json" as the menu reads it: any bytes are read through the bounded JSON reader, and every
// entry is offered as a challenge or refused, never a crash; an accepted challenge has a
// description and words in every language.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string_view>

#include "base/bounded_json.h"
#include "shell/menu/daily_challenge.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    nlohmann::json table;
    if (!lumenta::read_json(text, table).ok()) return 0;
    const auto read_entry = [](const nlohmann::json& entry) {
        const auto challenge = lumenta::DailyChallenge::from_json(entry);
        if (!challenge) return;
        if (challenge->stars < 0) std::abort();
        for (const char* language : {"es", "en", "fr", "it", "pt", "ca"}) {
            (void)challenge->description(language);
            if (!challenge->words_in(language)) std::abort();
        }
        (void)challenge->words_in("xx");
    };
    if (table.is_array()) {
        for (const auto& entry : table) read_entry(entry);
    } else {
        read_entry(table);
    }
    return 0;
}
