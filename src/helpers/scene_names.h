#pragma once

namespace lumenta {

// The names under which the scenes are registered and changed to.
namespace scene_names {
inline constexpr const char* kSplash = "splash";
inline constexpr const char* kMenu = "menu";
inline constexpr const char* kGame = "game";
inline constexpr const char* kEventLeaderboard = "eventLeaderboard";
}  // namespace scene_names

}  // namespace lumenta
