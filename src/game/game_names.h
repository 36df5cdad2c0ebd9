#pragma once

#include <string_view>

// The game scene's own names in one place: the ids scripts and tests find its controls by,
// the tile-sheet frames it draws, the overlay actions it answers, and its sounds and font.
// Names it shares with other screens come from their headers: the tile sheet from
// "overlays/overlay_names.h", text keys from "helpers/texts/text_keys.h", leaderboards from
// "services/saved_keys.h" and the game types from "game/game_type.h".
namespace lumenta::game_names {

// The back icon: its tile-sheet frame and its id.
inline constexpr std::string_view kBack = "back";
// Ids of the strip's texts.
inline constexpr std::string_view kScoreTextId = "scoreText";
inline constexpr std::string_view kProgressTextId = "progressText";
inline constexpr std::string_view kLevelTextId = "levelText";
inline constexpr std::string_view kWordCounterId = "wordCounter";
// The hint shown over the first puzzle ever played.
inline constexpr std::string_view kFirstRunHintId = "firstRunHint";
// The reveal icon, the reveal count and the video icon all carry this id.
inline constexpr std::string_view kSolveWordId = "solveWord";

// Tile-sheet frames of the reveal controls.
inline constexpr std::string_view kZoomFrame = "zoom";
inline constexpr std::string_view kMovieFrame = "movie";
// The level-complete box's icon.
inline constexpr std::string_view kBaloonsFrame = "baloons";

// Overlay actions: the level-complete box's icon buttons ("home", "play") and its action id.
inline constexpr std::string_view kPlayAction = "play";
inline constexpr std::string_view kNextLevelAction = "nextLevel";
inline constexpr std::string_view kHomeAction = "home";
// The cancel action of the box that says the word list could not be read.
inline constexpr std::string_view kWordListErrorAction = "wordListError";
// The action of the no-reveal box's button: a rewarded video for a reveal. It is also the tag
// the video is shown with.
inline constexpr std::string_view kShowRewardedRevealAction = "showRewarded_reveal";

// The spinner of a pending look-up.
inline constexpr std::string_view kLookupSpinnerId = "lookupSpinner";
// The inventory item a reveal spends.
inline constexpr std::string_view kRevealItem = "reveal";

// Crash-report breadcrumbs (the first followed by the game language) and the analytics event
// of an entry.
inline constexpr std::string_view kGameInBreadcrumb = "sceneGameIn_";
inline constexpr std::string_view kGameOutBreadcrumb = "sceneGameOut";
inline constexpr std::string_view kGameEvent = "game";

// Sounds, loaded once when the scene is made, and the board's letter font.
inline constexpr std::string_view kWordFoundSound = "sounds/wordFound.mp3";
inline constexpr std::string_view kPuzzleFinishSound = "sounds/puzzleFinish.mp3";
inline constexpr std::string_view kLetterFont = "fonts/board.ttf";

}  // namespace lumenta::game_names
