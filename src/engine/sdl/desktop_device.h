#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "engine/device/device.h"

namespace lumenta {

// The facts of a desktop computer. Options from the command line can override what the
// system says (dark mode, being offline) so that tests and screenshots are repeatable.
class DesktopDevice final : public Device {
  public:
    struct Options {
        std::string version = "24.09.02";
        std::optional<bool> dark_override;
        bool offline = false;
        bool simulator = false;
    };

    explicit DesktopDevice(Options options);

    std::string os() const override { return "desktop"; }
    std::string installer() const override { return ""; }
    std::string target_store() const override { return ""; }
    bool simulator() const override { return options_.simulator; }
    std::string version() const override { return options_.version; }
    bool system_dark_mode() const override;
    std::string locale_language() const override { return language_; }
    std::string device_id() const override { return device_id_; }
    std::optional<bool> network_reachable() const override;
    int android_api_level() const override { return 0; }
    int safe_top_pixels() const override { return 0; }

  private:
    // The desktop's preference, asked afresh at most this often: asking starts a process.
    static constexpr std::chrono::milliseconds kDarkModeFreshness{1000};

    Options options_;
    std::string language_;
    std::string device_id_;
    mutable std::optional<bool> dark_cache_;
    mutable std::chrono::steady_clock::time_point dark_checked_;
};

}  // namespace lumenta
