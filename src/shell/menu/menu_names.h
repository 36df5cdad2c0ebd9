#pragma once

#include <string_view>

#include "overlays/overlay_names.h"
#include "services/saved_keys.h"

// The menu's ids, frames, texts and the names it shares with the game, the overlays and the
// configuration, in one place.
namespace lumenta::menu_names {

// Ids of the touchable elements (a language code is the id of every button that starts a game).
inline constexpr std::string_view kCup = "cup";
inline constexpr std::string_view kSetting2 = "setting2";
inline constexpr std::string_view kPrivacy = "privacy";
inline constexpr std::string_view kHelp = "help";
inline constexpr std::string_view kDailyChallenge = "dailyChallenge";
// The mark on the daily-challenge button once today's challenge is finished.
inline constexpr std::string_view kDailyDoneMark = "dailyDone";
inline constexpr std::string_view kChangeLanguage = "changeLanguage";
inline constexpr std::string_view kLogo = "logo";

// The tile sheet (the overlays' name for it) and the frames of the top row.
inline constexpr std::string_view kTileSheet = overlay_icons::kTileSheet;
inline constexpr std::string_view kCupFrame = "cup";
inline constexpr std::string_view kSetting2Frame = "setting2";
inline constexpr std::string_view kSecurityFrame = "security";
inline constexpr std::string_view kLifebuoyFrame = "lifebuoy";

// The game's name as the logo shows it, and its font.
inline constexpr std::string_view kLogoText = "lumenta";
inline constexpr std::string_view kLogoFont = "fonts/logo.ttf";

// Overlay actions the menu answers.
inline constexpr std::string_view kSettingsAction = "settings";
inline constexpr std::string_view kColorAction = "color";
inline constexpr std::string_view kGameLanguageAction = "gameLanguage";
inline constexpr std::string_view kUiLanguageAction = "uiLanguage";
inline constexpr std::string_view kBackgroundAction = "background";
inline constexpr std::string_view kDailyChallengeAction = "dailyChallenge";

// The settings row the languages button opens.
inline constexpr std::string_view kLanguagesRow = "languages";
// Where a re-direct row's list lies, and the configuration's tables it may name.
inline constexpr std::string_view kAppConfig = "appConfig";
// The record of the hub's data that holds the account (its `UserInventory`).
inline constexpr std::string_view kAccountDetail = "accountDetail";
inline constexpr std::string_view kColorsTable = "colors";
inline constexpr std::string_view kGameLanguageTable = "gameLanguage";
inline constexpr std::string_view kUserInventoryTable = "UserInventory";
// The overlay a re-direct row names with `where`.
inline constexpr std::string_view kThemesOverlay = "themes";

// The leaderboard the cup opens (its local best is saved under the same name).
inline constexpr std::string_view kDefaultLeaderboard = saved_keys::kDefaultLeaderboard;
// Platforms whose own game service shows leaderboards.
inline constexpr std::string_view kIos = "ios";
inline constexpr std::string_view kGoogle = "google";

// Crash-report breadcrumbs and analytics events the menu leaves.
inline constexpr std::string_view kMenuInBreadcrumb = "sceneMenuIn";
inline constexpr std::string_view kMenuOutBreadcrumb = "sceneMenuOut";
inline constexpr std::string_view kLeaderboardInBreadcrumb = "leaderboardIn";
inline constexpr std::string_view kPrivacyInBreadcrumb = "privacyIn";
inline constexpr std::string_view kPrivacyEvent = "privacy";
inline constexpr std::string_view kPrivacyShowPhase = "show";
inline constexpr std::string_view kGameEvent = "game";
// The game type the daily challenge is logged under, in the analytics' own spelling.
inline constexpr std::string_view kDailyChallengeType = "dailyChalenge";

// The file of daily challenges in the resources.
inline constexpr std::string_view kChallengeFile = "dc.json";

}  // namespace lumenta::menu_names
