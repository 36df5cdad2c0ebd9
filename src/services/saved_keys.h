#pragma once

#include <string>
#include <string_view>

// Every key of the saved-data file, in one place. The texts are the file's own and must not
// change: a renamed key loses the player's saved value.
namespace lumenta::saved_keys {

inline constexpr std::string_view kOlvarUserId = "olvarUserId";
inline constexpr std::string_view kUserId = "userId";
inline constexpr std::string_view kOriginalMenu = "originalMenu";
inline constexpr std::string_view kDarkMode = "darkMode";
inline constexpr std::string_view kAutoDarkMode = "autoDarkMode";
inline constexpr std::string_view kEnglishDefinitions = "englishDefinitions";
inline constexpr std::string_view kLoginPlay = "loginPlay";
inline constexpr std::string_view kBackgroundImageSheetName = "backgroundImageSheetName";
inline constexpr std::string_view kColor = "color";
inline constexpr std::string_view kUiLanguage = "uiLanguage";
inline constexpr std::string_view kGameLanguage = "gameLanguage";
inline constexpr std::string_view kLastPlayedLanguage = "lastPlayedLanguage";
inline constexpr std::string_view kDisplayName = "displayName";
// Followed by a language code, e.g. "level_en": the player's level in that language.
inline constexpr std::string_view kLevelPrefix = "level_";
inline constexpr std::string_view kDefaultLeaderboard = "defaultLeaderboard";
inline constexpr std::string_view kNoWordList = "noWordList";
inline constexpr std::string_view kSubjectToGdpr = "subjectToGDPR";
inline constexpr std::string_view kSubjectToCoppa = "subjectToCOPPA";
inline constexpr std::string_view kDoNotSell = "doNotSell";
inline constexpr std::string_view kChildDirected = "childDirected";
inline constexpr std::string_view kTargetedAds = "targetedAds";
inline constexpr std::string_view kVersion = "version";
inline constexpr std::string_view kSound = "sound";
// The day ("YYYY-MM-DD") the daily challenge was last finished on, and whether the hint over
// the first puzzle was shown (1 once it was).
inline constexpr std::string_view kDailyChallengeDone = "dailyChallengeDone";
inline constexpr std::string_view kFirstRunHintShown = "firstRunHintShown";

// The keys that hold on/off values, 1 or 0. A file that holds one of them as the text "1" or
// "0" (written by hand or by another tool) is read as the number it plainly means.
inline constexpr std::string_view kOnOffKeys[] = {
    kOriginalMenu,  kDarkMode,       kAutoDarkMode, kEnglishDefinitions, kLoginPlay,   kSound,
    kSubjectToGdpr, kSubjectToCoppa, kDoNotSell,    kChildDirected,      kTargetedAds,
};

// The key of the saved level of a language: "level_" followed by the language code.
inline std::string level_key(std::string_view language_code) {
    std::string key(kLevelPrefix);
    key += language_code;
    return key;
}

}  // namespace lumenta::saved_keys
