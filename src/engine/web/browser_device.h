#pragma once

#include <string>

#include "engine/device/device.h"

namespace lumenta {

// The device facts a browser gives: the system's dark mode and language, whether it is online.
// The page's configuration may fix the dark mode, the language and being offline (checks do,
// so that a run is the same everywhere).
class BrowserDevice final : public Device {
  public:
    struct Options {
        std::string version;
        std::string language = "en";
        bool offline = false;
    };
    explicit BrowserDevice(Options options) : options_(std::move(options)) {}

    std::string os() const override { return "web"; }
    std::string installer() const override { return ""; }
    std::string target_store() const override { return ""; }
    bool simulator() const override { return false; }
    std::string version() const override { return options_.version; }
    bool system_dark_mode() const override;
    std::string locale_language() const override { return options_.language; }
    // A browser gives no stable device id that a page may read; the saved data keeps its own.
    std::string device_id() const override { return ""; }
    std::optional<bool> network_reachable() const override;
    int android_api_level() const override { return 0; }
    int safe_top_pixels() const override { return 0; }

  private:
    Options options_;
};

}  // namespace lumenta
