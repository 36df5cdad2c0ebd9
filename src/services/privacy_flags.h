#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "services/saved_data.h"

namespace lumenta {

// The player's privacy flags, worked out from the country of the account record at the
// first successful backend sign-in of a run, and the run-time copies that the ad and
// analytics services receive. `saved` must outlive it.
class PrivacyFlags final {
  public:
    // The country taken when the account record has no location.
    static constexpr std::string_view kUnknownCountry = "NA";
    // Countries whose players are subject to the GDPR.
    static constexpr std::array<std::string_view, 28> kGdprCountries = {
        "AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR", "DE", "GR", "HU", "IE",
        "IT", "LV", "LT", "LU", "MT", "NL", "PL", "PT", "RO", "SK", "SI", "ES", "SE", "GB"};
    // The country whose players are subject to the COPPA.
    static constexpr std::string_view kCoppaCountry = "US";

    explicit PrivacyFlags(SavedData& saved) : saved_(saved) {}

    // The first call of a run: saves subjectToGDPR and subjectToCOPPA for `country` (none when
    // the account record or its location is missing), saves doNotSell and childDirected as 0
    // and targetedAds as 0 for a GDPR country, else 1, each only when absent, saves `version`,
    // all in one write, and takes the run-time copies. Later calls do nothing and return false.
    bool set_flags(std::optional<std::string_view> country, std::string_view app_version);

    // Whether set_flags has run in this run.
    bool flags_set() const { return flags_set_; }

    // Run-time copies: 1, 0, 0 and 0 until set_flags runs, whatever is saved; then the saved
    // targetedAds and doNotSell as flags (0 or 1), and the two flags just worked out.
    int targetedAds() const { return targeted_ads_; }
    int doNotSell() const { return do_not_sell_; }
    int subjectToGDPR() const { return subject_to_gdpr_; }
    int subjectToCOPPA() const { return subject_to_coppa_; }

    // With a value (0 or 1): saves it as childDirected at once and returns it. Without:
    // returns the saved childDirected, or none.
    std::optional<SavedValue> childDirected(std::optional<int> value = std::nullopt);

  private:
    void save_when_absent(std::string_view key, int value);
    int saved_flag(std::string_view key, int fallback);

    SavedData& saved_;
    bool flags_set_ = false;
    int targeted_ads_ = 1;
    int do_not_sell_ = 0;
    int subject_to_gdpr_ = 0;
    int subject_to_coppa_ = 0;
};

}  // namespace lumenta
