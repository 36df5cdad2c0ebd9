#pragma once

#include "engine/device/device.h"
#include "engine/display/color.h"
#include "services/saved_data.h"

namespace lumenta {

// The look shared by every screen: dark mode and the stage colour behind all scenes.
class Look final {
public:
    Look(SavedData& saved, const Device& device) : saved_(&saved), device_(&device) {}

    // With "autoDarkMode" 1 the system's state; otherwise true exactly when "darkMode" is 1.
    bool isDarkMode() const;
    // Grey 0.1 in dark mode, grey 0.9 otherwise.
    Color stage_color() const { return Color::grey(isDarkMode() ? 0.1F : 0.9F); }

private:
    SavedData* saved_;
    const Device* device_;
};

}  // namespace lumenta
