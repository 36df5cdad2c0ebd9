/*
 * Each getter of the device interface returns the public field behind it, so a test sets a field
 * and the next call reports it. The defaults describe an online desktop in English with light
 * mode. The fields are independent of each other: playing an Android device means setting both
 * `os_name` and `api_level`.
 */
#pragma once

#include "engine/device/device.h"

namespace lumenta {

// A device whose facts are plain fields, for tests and headless runs.
class FakeDevice final : public Device {
  public:
    std::string os() const override { return os_name; }
    std::string installer() const override { return installer_name; }
    std::string target_store() const override { return store; }
    bool simulator() const override { return is_simulator; }
    std::string version() const override { return version_text; }
    bool system_dark_mode() const override { return dark; }
    std::string locale_language() const override { return language; }
    std::string device_id() const override { return id; }
    std::optional<bool> network_reachable() const override { return reachable; }
    int android_api_level() const override { return api_level; }
    int safe_top_pixels() const override { return safe_top; }

    std::string os_name = "desktop";
    std::string installer_name;
    std::string store;
    bool is_simulator = false;
    std::string version_text = "24.09.02";
    bool dark = false;
    std::string language = "en";
    std::string id = "test-device";
    // Set to std::nullopt, this plays a platform that cannot tell, which differs from false.
    std::optional<bool> reachable = true;
    int api_level = 0;
    int safe_top = 0;
};

}  // namespace lumenta
