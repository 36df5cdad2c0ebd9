// The shipped translation tables (word, tab, gloss a line): any text gives a table whose every
// entry can be looked up, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "puzzle/translation_table.h"
#include "puzzle/word_list_text.h"

using namespace lumenta;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const TranslationTable table = TranslationTable::parse(text);
    FUZZ_CHECK(table.empty() == (table.size() == 0));
    for (const std::string& line : word_list_text::lines(text)) {
        const auto tab = line.find('\t');
        if (tab == std::string::npos) continue;
        if (const auto gloss = table.gloss(line.substr(0, tab))) FUZZ_CHECK(!gloss->empty());
    }
    (void)table.gloss("");
    return 0;
}
