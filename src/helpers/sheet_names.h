#pragma once

namespace lumenta {

// The sprite sheets every screen draws icons from.
namespace sheet_names {
// The tile sheet: the board's tiles and the icons of the menu, the game and the overlays.
inline constexpr const char* kTileSheet = "images/tileSheet";
}  // namespace sheet_names

}  // namespace lumenta
