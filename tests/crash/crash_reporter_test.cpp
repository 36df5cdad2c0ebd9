// The crash reporter in a child process that crashes on purpose, the breadcrumb ring, and the
// report file's parser over files that the handler did not write.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "crash/breadcrumb_ring.h"
#include "crash/crash_process.h"
#include "crash/desktop_crash_reporter.h"
#include "crash/report_file.h"
#include "support/app_harness.h"

namespace lumenta::testing {
namespace {

namespace call = crash_report_call;

// A file that can't be opened gives an empty text, which the report parser refuses, so the
// caller's check fails there.
std::string read_text(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Each case crashes a new child over its own empty folder, so the one file found there can only be
// that child's report. The child's fixed version, platform and user id come back through the
// parser, which checks the handler's writing and the parser's reading together.
TEST(CrashReporter, EachWayOfCrashingLeavesOneReportWithTheBreadcrumbsAndABacktrace) {
    struct Case {
        const char* kind;
        int signal;
        const char* reason;
        // The backtrace reaches main (a runaway recursion fills it before).
        bool reaches_main;
    };
    const Case cases[] = {
        {"segv", SIGSEGV, "signal SIGSEGV", true},
        {"abort", SIGABRT, "signal SIGABRT", true},
        {"exception", SIGABRT, "uncaught exception: crash drill: an exception nothing catches",
         true},
        // The handler runs on its own stack, so the overflowed one does not stop it.
        {"overflow", SIGSEGV, "signal SIGSEGV", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TempDir docs;
        const ChildEnd end = run_child(
            LUMENTA_CRASH_CHILD,
            {docs.path().string(), c.kind, "initGlobal", "sceneMenuIn", "sceneGameIn_en"});
        // Writing a report is not enough: the child must still die by the original signal, so that
        // whoever started it sees the crash as it was. A child that exits normally fails here,
        // with its exit code shown.
        EXPECT_TRUE(end.signalled) << "it still dies, exit code " << end.exit_code;
        EXPECT_EQ(end.signal, c.signal) << "by the signal it would have died of";

        const auto folder = DesktopCrashReporter::folder_of(docs.path());
        const auto names = files_in(folder);
        ASSERT_EQ(names.size(), 1U) << "one report, no temporary";
        EXPECT_TRUE(report_file::is_report_name(names[0])) << names[0];
        const std::string text = read_text(folder / names[0]);
        const auto report = report_file::parse(text);
        ASSERT_TRUE(report) << text;
        EXPECT_EQ(report->version, "9.8.7");
        EXPECT_EQ(report->platform, "other");
        EXPECT_EQ(report->user_id, "00000000000000AB");
        EXPECT_EQ(report->reason, c.reason);
        EXPECT_EQ(report->breadcrumbs,
                  (std::vector<std::string>{"initGlobal", "sceneMenuIn", "sceneGameIn_en"}));
        EXPECT_GT(report->crashed_at, 1'600'000'000);
        // Symbolised: the program's exported functions appear by name.
        EXPECT_NE(report->backtrace.find("crash_child("), std::string::npos) << report->backtrace;
        // Compares two truths, so it checks both ways: main must be in the backtrace for the first
        // three kinds and must be absent for the overflow.
        EXPECT_EQ(report->backtrace.find("(main+0x") != std::string::npos, c.reaches_main)
            << report->backtrace;
        // The time in the file name must be the same number as the report's own time line, as in
        // crash-1766534400-4242.txt.
        EXPECT_NE(names[0].find("-" + std::to_string(report->crashed_at) + "-"), std::string::npos)
            << "named by time and process";
    }
}

TEST(CrashReporter, TheRingKeepsTheLastNamesInOrderCutAndOnOneLineEach) {
    BreadcrumbRing ring;
    EXPECT_TRUE(ring.names().empty());
    // Pushes crumb0 to crumb39. The oldest one left is crumb8, so the ring holds 32 names and the
    // first 8 were overwritten; names() still gives oldest first after the wrap.
    for (int i = 0; i < 40; ++i) ring.push("crumb" + std::to_string(i));
    const auto names = ring.names();
    ASSERT_EQ(names.size(), BreadcrumbRing::kSlots);
    EXPECT_EQ(names.front(), "crumb8");
    EXPECT_EQ(names.back(), "crumb39");

    BreadcrumbRing cut;
    // 62 ASCII bytes and then a two-byte letter: the letter does not fit whole and goes.
    cut.push(std::string(62, 'a') + "é" + "tail");
    // The line breaks and the 0x7f byte each become "?". A line break left in a name would split
    // it over two lines of the report, where each breadcrumb is one indented line.
    cut.push("two\nlines\x7f");
    // The cut ends the name: the "tail" behind the dropped letter goes too and is not pulled
    // forward.
    EXPECT_EQ(cut.names()[0], std::string(62, 'a'));
    EXPECT_EQ(cut.names()[1], "two?lines?");
}

TEST(CrashReporter, StartsOnceAndListsTheBreadcrumbsKept) {
    TempDir docs;
    DesktopCrashReporter reporter({docs.path(), "1.0", "simulator"});
    CrashReporter::StartOptions first;
    first.userId = "A1";
    reporter.start(first);
    // A second start, with empty options, must leave the reporter started and still taking
    // breadcrumbs.
    reporter.start({});
    EXPECT_TRUE(reporter.started());
    reporter.leaveBreadcrumb("initGlobal");
    EXPECT_EQ(reporter.recent_breadcrumbs(), std::vector<std::string>{"initGlobal"});
    EXPECT_FALSE(reporter.installed()) << "installing is the composition root's choice";
}

// Puts a report together from its first line, the header lines and the rest. Nothing is added
// between the last two, so `header` must end with a line break.
std::string report_text(std::string_view header, std::string_view rest = "breadcrumbs:\n  a\n") {
    return std::string(report_file::kFirstLine) + "\n" + std::string(header) + std::string(rest);
}

TEST(ReportFile, FilesThatAreNoReportsAreRefused) {
    // Accepted first as a control, and it shows that an empty user is allowed.
    const std::string good = "version: 1\nplatform: other\nuser: \ntime: 5\nreason: signal X\n";
    ASSERT_TRUE(report_file::parse(report_text(good)));
    // In order: an empty file, another first line, no version, no time, no reason, a negative
    // time, a time too large, and a good header in a file over the size limit. The missing
    // platform or user in some of them is not why they are refused: the demangling test below
    // parses a header without either.
    const std::string cases[] = {
        "",
        "lumenta crash report 2\nversion: 1\ntime: 5\nreason: r\n",
        report_text("platform: other\ntime: 5\nreason: r\n"),
        report_text("version: 1\nreason: r\n"),
        report_text("version: 1\ntime: 5\n"),
        report_text("version: 1\ntime: -5\nreason: r\n"),
        report_text("version: 1\ntime: 99999999999999\nreason: r\n"),
        report_text(good, std::string(report_file::kMaxFileBytes, 'x')),
    };
    for (const std::string& text : cases) {
        // The last text is longer than the file limit, so the trace shows only the start.
        SCOPED_TRACE(text.substr(0, 80));
        EXPECT_FALSE(report_file::parse(text));
    }
}

TEST(ReportFile, WhatAReportHoldsIsCleanedAndBoundedForTheBackend) {
    // Holds one bad byte in each of three fields: 0xff, which UTF-8 never uses, a control byte,
    // and 0xc3, which opens a two-byte letter that never comes. Each turns into a single "?".
    std::string header = "version: 1.0\xff\nplatform: " + std::string(200, 'p') +
                         "\nuser: u\x01\ntime: 7\nreason: fault \xc3\n";
    std::string crumbs = "breadcrumbs:\n";
    // Seventy breadcrumbs, c0 to c69, of which the last 64 stay, so the first one kept is c6. If
    // the line without an indent counted as well, it would push c6 out and c7 would be first.
    for (int i = 0; i < 70; ++i) crumbs += "  c" + std::to_string(i) + "\n";
    crumbs += "no indent is no breadcrumb\n";
    std::string backtrace = "backtrace:\n";
    while (backtrace.size() < call::kMaxBacktrace + 100) backtrace += "frame\x1b[31m\tline\n";
    const auto report = report_file::parse(report_text(header, crumbs + backtrace));
    ASSERT_TRUE(report);
    EXPECT_EQ(report->version, "1.0?");
    EXPECT_EQ(report->platform, std::string(call::kMaxShortField, 'p'));
    EXPECT_EQ(report->user_id, "u?");
    EXPECT_EQ(report->reason, "fault ?");
    EXPECT_EQ(report->crashed_at, 7);
    ASSERT_EQ(report->breadcrumbs.size(), call::kMaxBreadcrumbs);
    EXPECT_EQ(report->breadcrumbs.front(), "c6") << "the last ones";
    // The cut falls back to a line end, so the size may be below the limit and is not compared for
    // equality.
    EXPECT_LE(report->backtrace.size(), call::kMaxBacktrace);
    EXPECT_EQ(report->backtrace.back(), '\n') << "cut at a line end";
    // One whole frame line is 16 bytes. The escape byte becomes "?", while the tab and the line
    // break stay.
    EXPECT_EQ(report->backtrace.substr(0, 16), "frame?[31m\tline\n");
    // Whatever the parser gives, the backend takes.
    call::Report decoded;
    // The report goes through the backend's own decoder and must come back equal. If the parser's
    // limits were looser than the decoder's, this would fail.
    const Status s = call::decode(call::to_json(*report), decoded);
    EXPECT_TRUE(s.ok()) << s.message();
    EXPECT_EQ(decoded, *report);
}

// Only the first frame holds a valid mangled name. The others have no symbol, a plain one, or one
// that can't be demangled, and must come back byte for byte, so that a failed demangling loses no
// frame.
TEST(ReportFile, TheBacktracesSymbolsAreDemangledWhereTheyCanBe) {
    const auto report =
        report_file::parse(report_text("version: 1\ntime: 5\nreason: r\n",
                                       "backtrace:\n"
                                       "lumenta(_ZN7lumenta6Engine3keyERKNS_8KeyEventE+0x20)[0x1]\n"
                                       "lumenta(+0x197950)[0x2]\n"
                                       "lumenta(main+0x1f3)[0x3]\n"
                                       "lumenta(_Znot_a_name+0x1)[0x4]\n"
                                       "lumenta(_ZN" +
                                           std::string(600, '1') + "+0x1)[0x5]\n"));
    ASSERT_TRUE(report);
    EXPECT_EQ(report->backtrace,
              "lumenta(lumenta::Engine::key(lumenta::KeyEvent const&)+0x20)[0x1]\n"
              "lumenta(+0x197950)[0x2]\n"
              "lumenta(main+0x1f3)[0x3]\n"
              "lumenta(_Znot_a_name+0x1)[0x4]\n"
              "lumenta(_ZN" +
                  std::string(600, '1') + "+0x1)[0x5]\n");
}

TEST(ReportFile, OnlyFinishedReportsAndTheirTemporariesAreKnownByName) {
    EXPECT_TRUE(report_file::is_report_name("crash-1766534400-4242.txt"));
    EXPECT_TRUE(report_file::is_temp_name("crash-1766534400-4242.tmp"));
    // Both numbers are needed, they must be digits, and ".txt" must end the name. A temporary is
    // not a finished report, even with both numbers right.
    for (const char* name : {"crash-.txt", "crash-12.txt", "crash-1-2.txt.bak", "crash-a-2.txt",
                             "savedData.json", "crash-1-2.tmp"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(report_file::is_report_name(name));
    }
    EXPECT_FALSE(report_file::is_temp_name("other.tmp"));
}

}  // namespace
}  // namespace lumenta::testing
