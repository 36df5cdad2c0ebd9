#pragma once

#include <chrono>
#include <future>
#include <optional>
#include <string>

#include "engine/device/device.h"

namespace lumenta {

// The facts of a desktop computer. Options from the command line can override what the
// system says (dark mode, being offline) so that tests and screenshots are repeatable.
//
// The desktop's dark-mode preference is read by starting a settings tool, which can take up to
// a few hundred milliseconds; it is read once when the device is made (before the loop runs)
// and afterwards refreshed on a worker thread when asked for and older than a second, so the
// event thread never waits for it: it gets the last value read.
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
    static constexpr std::chrono::milliseconds kFirstDarkModeWait{100};

    Options options_;
    std::string language_;
    std::string device_id_;
    // Touched on the event thread only; the refresh itself runs on the future's thread.
    mutable std::optional<bool> dark_cache_;
    mutable std::chrono::steady_clock::time_point dark_checked_;
    mutable std::future<bool> dark_refresh_;
    mutable bool dark_waited_ = false;
};

}  // namespace lumenta
