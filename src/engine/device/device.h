#pragma once

#include <optional>
#include <string>

namespace lumenta {

// Facts about the device the game runs on, behind one interface: the desktop fills them from
// the operating system, tests from a fake.
class Device {
  public:
    virtual ~Device() = default;

    // "android", "ios", "desktop" or "web": the operating system family.
    virtual std::string os() const = 0;
    // The package name of the store that installed the game ("" when not known).
    virtual std::string installer() const = 0;
    // The store the build was made for ("" for none).
    virtual std::string target_store() const = 0;
    // True in a developer run that asks to be treated as the simulator.
    virtual bool simulator() const = 0;
    // The app's version text as the platform reports it.
    virtual std::string version() const = 0;
    // The system's dark-mode state.
    virtual bool system_dark_mode() const = 0;
    // The device's language as a two-letter code, lower case ("en" when unknown).
    virtual std::string locale_language() const = 0;
    // A stable id of this device for this app.
    virtual std::string device_id() const = 0;
    // Connected, not connected, or nothing when the platform cannot tell.
    virtual std::optional<bool> network_reachable() const = 0;
    // The Android API level (0 elsewhere).
    virtual int android_api_level() const = 0;
    // The top inset of the screen's safe area, in pixels.
    virtual int safe_top_pixels() const = 0;
};

}  // namespace lumenta
