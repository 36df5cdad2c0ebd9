#pragma once

namespace lumenta::overlay_timing {

// Every overlay fades in and out over this time unless a screen says otherwise.
inline constexpr double kFadeMs = 400;
// A parent that opens a further overlay from an overlay's call waits this long, so that the
// closing overlay's fade has ended first.
inline constexpr double kFollowUpDelayMs = 500;

}  // namespace lumenta::overlay_timing
