#pragma once

#include <array>
#include <string_view>

// The names of the background picture sets. Each names a sheet "images/<name>.png" with its
// descriptor "images/<name>.json" and six frames "<name>1" to "<name>6"; each is also the text
// key of the set's display name.
namespace lumenta::background_sets {

// Stands for no picture; it has no sheet.
inline constexpr std::string_view kNone = "none_background";
// The set shown until the player picks another.
inline constexpr std::string_view kDefault = "wc_background";
// The folder of the sheets, relative to the resource directory.
inline constexpr std::string_view kFolder = "images/";
// Frames per set, numbered from 1.
inline constexpr int kFrames = 6;
// The size of a frame in picture pixels, which the picture covers the screen by.
inline constexpr float kFrameWidth = 640;
inline constexpr float kFrameHeight = 960;

inline constexpr std::array<std::string_view, 12> kAll = {
    "april21_background", "cats01_background",    "cats02_background", "est2021_background",
    "fll2020_background", "hlday2020_background", "hw2020_background", "may21_background",
    "val2020_background", "wc_background",        "wcf_background",    "wm_background",
};

}  // namespace lumenta::background_sets
