/*
 * Decides which language applies and fetches texts from the store in it. Look-ups given no
 * language call `returnLanguage()` each time instead of remembering its answer, so a changed
 * choice counts from the next text on, while texts fetched earlier stay as they were. The saved
 * interface language is checked against the registrations; the saved game language is not.
 */
#include "helpers/texts/texts.h"

#include <algorithm>

#include "helpers/texts/languages.h"
#include "services/saved_keys.h"

namespace lumenta {
namespace {

// The placeholder that the single-value look-up fills.
constexpr std::string_view kVarPlaceholder = "var";

// The device languages that have texts; the order does not matter here.
constexpr std::array<std::string_view, 6> kDeviceLanguages = {"fr", "es", "en", "pt", "ca", "it"};

}  // namespace

void Texts::register_languages() {
    for (const auto& language : languages::kRegistrations) {
        store_.register_language(std::string(language.name), std::string(language.code));
    }
}

Status Texts::load_translation_file() {
    std::string text;
    Status status = files_->read(resources_ / kTranslationFile, text);
    if (!status.ok()) return status;
    // The row count is dropped, so a file that can be read but holds no rows still ends in
    // success.
    store_.load_csv(text);
    return Status::success();
}

std::string Texts::device_language() const {
    const std::string device = device_->locale_language();
    // The whole string has to match: "fr" is known, while a longer form such as "fr-CA" would get
    // the fallback.
    const bool known = std::find(kDeviceLanguages.begin(), kDeviceLanguages.end(), device) !=
                       kDeviceLanguages.end();
    return known ? device : std::string(languages::kFallbackUi);
}

std::string Texts::returnLanguage() const {
    // A saved code that names none of the six languages would blank every text, the language
    // chooser's included, so it counts as no choice at all.
    const auto saved = saved_->getValue(saved_keys::kUiLanguage);
    // A saved value that is not text is passed over like a missing one, and the device language
    // decides.
    if (saved && saved->is_text()) {
        const auto& registrations = languages::kRegistrations;
        const bool known = std::any_of(registrations.begin(), registrations.end(),
                                       [&](const auto& r) { return r.code == saved->text(); });
        if (known) return saved->text();
    }
    return device_language();
}

std::string Texts::returnGameLanguage() const {
    const auto saved = saved_->getValue(saved_keys::kGameLanguage);
    if (saved && saved->is_text()) return saved->text();
    return std::string(languages::kDefaultGame);
}

void Texts::setLastPlayedLanguage(std::string_view code) {
    saved_->setValue(saved_keys::kLastPlayedLanguage, code, Save::kNow);
}

std::string Texts::returnLocalString(std::string_view key) const {
    return store_.lookup(key, returnLanguage()).value_or("");
}

std::string Texts::returnLocalString(std::string_view key, std::optional<std::string_view> language,
                                     std::optional<TextValue> var) const {
    TextValues values;
    // Without `var` the map stays empty, so the text is looked up with no values to fill in.
    if (var) values.emplace(kVarPlaceholder, *var);
    // A language handed in is used unchecked; a code for which the store has no text gives "" with
    // no second try in the interface language.
    const std::string code = language ? std::string(*language) : returnLanguage();
    return store_.lookup(key, code, values).value_or("");
}

std::string Texts::returnLocalStringWithTable(std::string_view key,
                                              const TextValues& values) const {
    return store_.lookup(key, returnLanguage(), values).value_or("");
}

}  // namespace lumenta
