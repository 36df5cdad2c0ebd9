// A small program that crashes on purpose with the crash reporter installed, for the tests:
//   crash_child DOCS KIND [BREADCRUMB...]
// It starts the reporter with a fixed user id, leaves the breadcrumbs and crashes the KIND
// way (see CrashDrill).
#include <iostream>
#include <string>

#include "crash/crash_drill.h"
#include "crash/desktop_crash_reporter.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: crash_child DOCS KIND [BREADCRUMB...]\n";
        return 2;
    }
    const auto drill = lumenta::parse_crash_drill(argv[2]);
    if (!drill) return 2;
    lumenta::DesktopCrashReporter reporter({argv[1], "9.8.7", "other"});
    if (const lumenta::Status s = reporter.install(); !s.ok()) {
        std::cerr << s.message() << '\n';
        return 3;
    }
    lumenta::CrashReporter::StartOptions start;
    start.userId = "00000000000000AB";
    reporter.start(start);
    for (int i = 3; i < argc; ++i) reporter.leaveBreadcrumb(argv[i]);
    lumenta::crash_on_purpose(*drill);
}
