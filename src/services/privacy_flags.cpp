/*
 * Derives the privacy flags from a country code, saves them and keeps run-time copies. Only the
 * first set_flags call of a run has an effect; childDirected bypasses the copies and works on the
 * saved data directly.
 */
#include "services/privacy_flags.h"

#include <algorithm>

#include "services/saved_keys.h"

namespace lumenta {
namespace keys = saved_keys;

bool PrivacyFlags::set_flags(std::optional<std::string_view> country,
                             std::string_view app_version) {
    if (flags_set_) return false;
    flags_set_ = true;
    const std::string_view code = country.value_or(kUnknownCountry);
    const bool gdpr =
        std::find(kGdprCountries.begin(), kGdprCountries.end(), code) != kGdprCountries.end();
    subject_to_gdpr_ = gdpr ? 1 : 0;
    subject_to_coppa_ = code == kCoppaCountry ? 1 : 0;

    // Every change waits for the last one, so that the flags reach the file together.
    saved_.setValue(keys::kSubjectToGdpr, subject_to_gdpr_, Save::kLater);
    // The subject flags are overwritten on each run, while the three below keep a value saved
    // earlier.
    saved_.setValue(keys::kSubjectToCoppa, subject_to_coppa_, Save::kLater);
    save_when_absent(keys::kDoNotSell, 0);
    save_when_absent(keys::kChildDirected, 0);
    save_when_absent(keys::kTargetedAds, gdpr ? 0 : 1);
    saved_.setValue(keys::kVersion, app_version, Save::kNow);

    // Read back after the defaults, so an earlier choice wins: for "DE" a saved targetedAds of 1
    // stays 1, and only an absent one becomes 0.
    targeted_ads_ = saved_flag(keys::kTargetedAds, targeted_ads_);
    do_not_sell_ = saved_flag(keys::kDoNotSell, do_not_sell_);
    return true;
}

std::optional<SavedValue> PrivacyFlags::childDirected(std::optional<int> value) {
    if (!value) return saved_.getValue(keys::kChildDirected);
    return saved_.setValue(keys::kChildDirected, *value, Save::kNow);
}

void PrivacyFlags::save_when_absent(std::string_view key, int value) {
    if (!saved_.getValue(key)) saved_.setValue(key, value, Save::kLater);
}

// Texts and fractional numbers give the fallback; any other non-zero number, such as 2, becomes 1.
int PrivacyFlags::saved_flag(std::string_view key, int fallback) {
    const auto value = saved_.getValue(key);
    if (!value) return fallback;
    const auto whole = value->whole_number();
    if (!whole) return fallback;
    return *whole != 0 ? 1 : 0;
}

}  // namespace lumenta
