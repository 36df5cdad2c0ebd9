#pragma once

#include "engine/display/color.h"

namespace lumenta {

// The shared look of the dialog overlays: sizes in content units and colours. Accents (the
// buttons, badges) come from the colour set instead (index 1).
namespace dialog_style {
inline constexpr float kDimOpacity = 0.8F;
inline constexpr float kBoxRadius = 14;
inline constexpr float kHeaderSize = 16;
inline constexpr float kBodySize = 13;
inline constexpr float kLabelSize = 13;
inline constexpr float kFieldTextSize = 12;
inline constexpr float kRingWidth = 3;
inline constexpr float kIconShare = 0.6F;  // of a round button's diameter
inline constexpr int kAccent = 1;          // colour index of buttons and badges
inline constexpr Color kBoxColor{1, 1, 1, 1};
// The contact form's grey box follows dark mode, with its texts and fields.
inline constexpr Color kFormColor{0.93F, 0.94F, 0.95F, 1};
inline constexpr Color kFormDarkColor{0.16F, 0.17F, 0.19F, 1};
inline constexpr Color kFormDarkHeaderColor{0.95F, 0.95F, 0.96F, 1};
inline constexpr Color kFormDarkBodyColor{0.72F, 0.74F, 0.77F, 1};
inline constexpr Color kFieldDarkColor{0.23F, 0.24F, 0.27F, 1};
inline constexpr Color kFieldDarkBorder{0.36F, 0.38F, 0.42F, 1};
inline constexpr Color kFieldDarkText{0.94F, 0.94F, 0.95F, 1};
inline constexpr Color kFieldDarkInitialText{0.60F, 0.62F, 0.66F, 1};
inline constexpr Color kHeaderColor{0.11F, 0.12F, 0.14F, 1};
inline constexpr Color kBodyColor{0.30F, 0.32F, 0.35F, 1};
inline constexpr Color kLabelColor{1, 1, 1, 1};
inline constexpr Color kRingColor{1, 1, 1, 1};
}  // namespace dialog_style

}  // namespace lumenta
