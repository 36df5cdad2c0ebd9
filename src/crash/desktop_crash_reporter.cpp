/*
 * Ties the breadcrumb ring, the run's details and an open folder descriptor into one context that
 * the fatal handlers are installed with. The constructor fills in what is known at once, install
 * adds the folder and the handlers, and start adds the player's id.
 */
#include "crash/desktop_crash_reporter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "crash/report_file.h"

namespace lumenta {

DesktopCrashReporter::DesktopCrashReporter(Options options) : options_(std::move(options)) {
    set_context_text(context_.version, options_.version);
    set_context_text(context_.platform, options_.platform);
    // The context points into this object, so the ring has to live as long as the handlers.
    context_.breadcrumbs = &ring_;
}

DesktopCrashReporter::~DesktopCrashReporter() {
    // The handlers go first, since they were given the context that holds this descriptor.
    handlers_.reset();
    if (context_.folder_fd >= 0) close(context_.folder_fd);
}

std::filesystem::path DesktopCrashReporter::folder_of(const std::filesystem::path& documents) {
    return documents / report_file::kFolder;
}

Status DesktopCrashReporter::install() {
    if (handlers_) return Status::success();
    const std::filesystem::path folder = folder_of(options_.documents);
    // A descriptor from an earlier attempt that failed at the handlers is used again.
    if (context_.folder_fd < 0) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error)
            return Status::io_error("cannot make " + folder.string() + ": " + error.message());
        context_.folder_fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (context_.folder_fd < 0) {
            return Status::io_error("cannot open " + folder.string() + ": " + std::strerror(errno));
        }
    }
    handlers_ = FatalHandlers::install(context_);
    if (!handlers_) return Status::io_error("another crash reporter of this process is installed");
    return Status::success();
}

void DesktopCrashReporter::start(const StartOptions& options) {
    if (started_) return;
    started_ = true;
    // Without an id the user text is set to empty, and a later call cannot fill it in.
    set_context_text(context_.user, options.userId.value_or(""));
}

void DesktopCrashReporter::leaveBreadcrumb(std::string_view name) {
    ring_.push(name);
}

std::vector<std::string> DesktopCrashReporter::recent_breadcrumbs() const {
    return ring_.names();
}

}  // namespace lumenta
