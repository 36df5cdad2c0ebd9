#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "crash/breadcrumb_ring.h"
#include "crash/fatal_handlers.h"
#include "crash/report_writer.h"
#include "services/platform/crash_reporter.h"

namespace lumenta {

// The desktop's crash reporter: it keeps the breadcrumbs in a fixed ring, and once installed
// writes a report of a fatal signal or an uncaught exception into the "crashes" folder of the
// documents directory (see FatalHandlers and report_file.h). The reports are sent at the next
// start by CrashUploader. Event thread only, but for the handlers.
class DesktopCrashReporter final : public CrashReporter {
  public:
    struct Options {
        std::filesystem::path documents;
        std::string version;
        // The platform text of the run ("other", "simulator").
        std::string platform;
    };

    explicit DesktopCrashReporter(Options options);
    ~DesktopCrashReporter() override;
    DesktopCrashReporter(const DesktopCrashReporter&) = delete;
    DesktopCrashReporter& operator=(const DesktopCrashReporter&) = delete;

    // Makes and opens the "crashes" folder and installs the process's crash handlers; from
    // then on a crash leaves a report, whether `start` has come or not. An error when the
    // folder cannot be had or another reporter of the process holds the handlers (the
    // breadcrumbs are kept all the same).
    Status install();
    bool installed() const { return handlers_ != nullptr; }

    // The first call gives the reports the player's id; later ones change nothing.
    void start(const StartOptions& options) override;
    void leaveBreadcrumb(std::string_view name) override;
    std::vector<std::string> recent_breadcrumbs() const override;
    bool started() const { return started_; }

    // The "crashes" folder of the documents directory.
    static std::filesystem::path folder_of(const std::filesystem::path& documents);

  private:
    Options options_;
    BreadcrumbRing ring_;
    CrashContext context_;
    std::unique_ptr<FatalHandlers> handlers_;
    bool started_ = false;
};

}  // namespace lumenta
