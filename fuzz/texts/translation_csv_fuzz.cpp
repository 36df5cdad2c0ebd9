// The translation file and the placeholders: any bytes load, and every text that comes out is
// valid UTF-8, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/utf8.h"
#include "helpers/texts/languages.h"
#include "helpers/texts/placeholders.h"
#include "helpers/texts/text_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    lumenta::TextStore store;
    for (const auto& language : lumenta::languages::kRegistrations) {
        store.register_language(std::string(language.name), std::string(language.code));
    }
    store.load_csv(text);
    // The name is the first 16 bytes of the input, or all of a shorter one, so it may be invalid
    // UTF-8 or stop inside a character. Texts filled with it are only produced below, not checked
    // for validity.
    const lumenta::TextValues values{{"var", 7}, {"name", text.substr(0, 16)}};
    for (const std::string& key : store.keys()) {
        if (!lumenta::utf8::is_valid(key)) std::abort();
        for (const auto& language : store.languages()) {
            // A language may have no text for a key, so an empty result is accepted and only a
            // text that is there has to be valid.
            const auto stored = store.lookup(key, language.code);
            if (stored && !lumenta::utf8::is_valid(*stored)) std::abort();
            (void)store.lookup(key, language.code, values);
        }
    }
    (void)lumenta::fill_placeholders(text, values);
    return 0;
}
