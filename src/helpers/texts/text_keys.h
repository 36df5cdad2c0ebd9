#pragma once

#include <array>
#include <string_view>

// Every text key the code looks up, in one place. The texts themselves are in the translation
// file "helpers/translation.txt", one row per key with a column per language; a test checks
// that each key listed here has a text in every language.
namespace lumenta::text_keys {

// Message boxes and the game scene.
inline constexpr std::string_view kInfo = "info";
inline constexpr std::string_view kNoConnection = "noConnection";
inline constexpr std::string_view kYes = "yes";
inline constexpr std::string_view kScore = "score";
inline constexpr std::string_view kLevelComplete = "levelComplete";
inline constexpr std::string_view kLevelCompleteSub = "levelCompleteSub";
inline constexpr std::string_view kDefinition = "definition";
inline constexpr std::string_view kTranslation = "translation";
inline constexpr std::string_view kNoDefinition = "noDefinition";
inline constexpr std::string_view kNoTranslation = "noTranslation";
inline constexpr std::string_view kRewarded2 = "rewarded2";
inline constexpr std::string_view kNoReveal = "noreveal";
inline constexpr std::string_view kNoRevealReward = "norevealReward";
// Button labels: the same word in every box, in the interface language.
inline constexpr std::string_view kOk = "ok";
inline constexpr std::string_view kNo = "no";
inline constexpr std::string_view kGo = "go";
// The game's own feedback: the level in the strip ("##level##" the number), the hint over
// the first puzzle, and the points and best score in the level-complete box.
inline constexpr std::string_view kLevelNumber = "levelNumber";
inline constexpr std::string_view kFirstRunHint = "firstRunHint";
inline constexpr std::string_view kPuzzlePoints = "puzzlePoints";
inline constexpr std::string_view kBestScore = "bestScore";
inline constexpr std::string_view kNewBest = "newBest";
// A language whose word list cannot be read.
inline constexpr std::string_view kWordListError = "wordListError";

// The contact form.
inline constexpr std::string_view kContactUs = "contactUs";
inline constexpr std::string_view kMakeBetter = "makeBetter";
inline constexpr std::string_view kEmail = "email";
inline constexpr std::string_view kTypeHere = "typehere";
inline constexpr std::string_view kMessageSent = "messageSent";
inline constexpr std::string_view kMessageFailed = "messageFailed";
inline constexpr std::string_view kEmptyMessage = "emptyMessage";
inline constexpr std::string_view kInvalidEmail = "invalidEmail";

// The main menu.
inline constexpr std::string_view kPlay = "play";
inline constexpr std::string_view kNoList = "nolist";
inline constexpr std::string_view kDailyChallenge = "dailyChallenge";
inline constexpr std::string_view kDailyChallengeError = "dailyChallengeError";
inline constexpr std::string_view kLanguagesHead = "languages_head";
inline constexpr std::string_view kSpanish = "spanish";
inline constexpr std::string_view kFrench = "french";
inline constexpr std::string_view kEnglish = "english";
inline constexpr std::string_view kPortuguese = "port";
inline constexpr std::string_view kItalian = "italian";
inline constexpr std::string_view kCatalan = "catalan";
inline constexpr std::string_view kPrivacyPolicy = "privacyPolicy";
// Followed by the platform ("ios", "google", "amazon", "other" or "simulator").
inline constexpr std::string_view kPrivacyPrefix = "privacy_";

// The leaderboard screen; the leaderboard names "defaultLeaderboard" and "noWordList" are
// text keys of their own.
inline constexpr std::string_view kRank = "rank";
inline constexpr std::string_view kName = "name";
// The tabs that switch between the two leaderboards, the line of a board nobody has scored on
// yet, and the line of a board that could not be loaded.
inline constexpr std::string_view kLeaderboardTabClassic = "leaderboardTabClassic";
inline constexpr std::string_view kLeaderboardTabNoList = "leaderboardTabNoList";
inline constexpr std::string_view kLeaderboardEmpty = "leaderboardEmpty";
inline constexpr std::string_view kLeaderboardUnavailable = "leaderboardUnavailable";

// Labels and warnings of the settings rows (`nameDescription` and `showWarning`).
inline constexpr std::string_view kSettingSound = "settingSound";
inline constexpr std::string_view kSettingAutoDarkMode = "settingAutoDarkMode";
inline constexpr std::string_view kSettingDarkMode = "settingDarkMode";
inline constexpr std::string_view kSettingEnglishDefinitions = "settingEnglishDefinitions";
inline constexpr std::string_view kWarningEnglishDefinitions = "warningEnglishDefinitions";
inline constexpr std::string_view kSettingOriginalMenu = "settingOriginalMenu";
inline constexpr std::string_view kWarningOriginalMenu = "warningOriginalMenu";
inline constexpr std::string_view kSettingLanguages = "settingLanguages";
inline constexpr std::string_view kSettingGameLanguage = "settingGameLanguage";
inline constexpr std::string_view kSettingUiLanguage = "settingUiLanguage";
inline constexpr std::string_view kSettingColors = "settingColors";
inline constexpr std::string_view kSettingBackgrounds = "settingBackgrounds";
inline constexpr std::string_view kSettingPrivacy = "settingPrivacy";
inline constexpr std::string_view kSettingTargetedAds = "settingTargetedAds";
inline constexpr std::string_view kWarningTargetedAds = "warningTargetedAds";
inline constexpr std::string_view kSettingDoNotSell = "settingDoNotSell";
inline constexpr std::string_view kWarningDoNotSell = "warningDoNotSell";
inline constexpr std::string_view kSettingChildDirected = "settingChildDirected";
inline constexpr std::string_view kWarningChildDirected = "warningChildDirected";
// The box shown when saves fail, and the one when they work again.
inline constexpr std::string_view kSavingFails = "savingFails";
inline constexpr std::string_view kSavingWorksAgain = "savingWorksAgain";

// Every key above, for the check that each has a text in every language.
inline constexpr std::array kAll = {
    kInfo,
    kNoConnection,
    kYes,
    kScore,
    kLevelComplete,
    kLevelCompleteSub,
    kDefinition,
    kTranslation,
    kNoDefinition,
    kNoTranslation,
    kRewarded2,
    kNoReveal,
    kNoRevealReward,
    kOk,
    kNo,
    kGo,
    kWordListError,
    kLevelNumber,
    kFirstRunHint,
    kPuzzlePoints,
    kBestScore,
    kNewBest,
    kContactUs,
    kMakeBetter,
    kEmail,
    kTypeHere,
    kMessageSent,
    kMessageFailed,
    kEmptyMessage,
    kInvalidEmail,
    kPlay,
    kNoList,
    kDailyChallenge,
    kDailyChallengeError,
    kLanguagesHead,
    kSpanish,
    kFrench,
    kEnglish,
    kPortuguese,
    kItalian,
    kCatalan,
    kPrivacyPolicy,
    kRank,
    kName,
    kLeaderboardTabClassic,
    kLeaderboardTabNoList,
    kLeaderboardEmpty,
    kLeaderboardUnavailable,
    kSettingSound,
    kSettingAutoDarkMode,
    kSettingDarkMode,
    kSettingEnglishDefinitions,
    kWarningEnglishDefinitions,
    kSettingOriginalMenu,
    kWarningOriginalMenu,
    kSettingLanguages,
    kSettingGameLanguage,
    kSettingUiLanguage,
    kSettingColors,
    kSettingBackgrounds,
    kSettingPrivacy,
    kSettingTargetedAds,
    kWarningTargetedAds,
    kSettingDoNotSell,
    kWarningDoNotSell,
    kSettingChildDirected,
    kWarningChildDirected,
    kSavingFails,
    kSavingWorksAgain,
};

}  // namespace lumenta::text_keys
