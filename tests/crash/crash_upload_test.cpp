// Sending the reports at the next start: the uploader's answers table over a fake send, then
// the whole game crashing by its drill and starting again against the real server library on
// loopback, a server that is down, and a child-directed player.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "crash/crash_process.h"
#include "crash/crash_uploader.h"
#include "crash/desktop_crash_reporter.h"
#include "crash/report_file.h"
#include "server/server.h"
#include "server/store/store.h"
#include "services/event_dispatcher.h"
#include "shell/build_info.h"
#include "support/app_harness.h"
#include "support/loopback_backend.h"

namespace lumenta::testing {
namespace {

using nlohmann::json;

std::filesystem::path crashes_of(const std::filesystem::path& docs) {
    return DesktopCrashReporter::folder_of(docs);
}

// The stream is a temporary object, so the file is flushed and closed by the end of the statement
// and can be read straight away.
void write_file(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// A complete report the parser accepts, with `time` in its header. The caller picks the file name,
// and the ordering test puts the same number in both so that it can tell from a sent body which
// file it came from.
std::string a_report(int time) {
    return std::string(report_file::kFirstLine) + "\nversion: 1.0\nplatform: other\nuser: \n" +
           "time: " + std::to_string(time) + "\nreason: signal SIGSEGV\nbreadcrumbs:\n" +
           "  initGlobal\nbacktrace:\nlumenta(main+0x10)[0x1]\n";
}

// One call of the fake send. The callback is kept and not called, so a test decides when the
// answer comes and can look at the uploader while the report is still in flight.
struct SentReport {
    json body;
    std::function<void(const HttpResponse&)> done;
};

// A report is removed once it is stored (201) or refused as invalid (400), since the same body
// would be refused again. It stays on disk after a network failure, a time-out, 401, 429 or 503,
// where a later try may succeed.
TEST(CrashUploader, AReportGoesWhenTakenOrRefusedForGoodAndWaitsOtherwise) {
    struct Case {
        const char* name;
        HttpResponse answer;
        bool kept;
    };
    const Case cases[] = {
        {"taken", HttpResponse::answer(201, "{}"), false},
        {"server down", HttpResponse::failure(HttpError::kNetwork, "refused"), true},
        {"time-out", HttpResponse::failure(HttpError::kTimeout, "slow"), true},
        {"server error", HttpResponse::answer(503, "{}"), true},
        {"token refused", HttpResponse::answer(401, "{}"), true},
        {"too many", HttpResponse::answer(429, "{}"), true},
        {"refused as invalid", HttpResponse::answer(400, "{}"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir docs;
        const auto report = crashes_of(docs.path()) / "crash-100-7.txt";
        write_file(report, a_report(100));
        std::vector<SentReport> sent;
        std::ostringstream log;
        CrashUploader uploader({docs.path(),
                                [&](const json& body, auto done) {
                                    sent.push_back({body, std::move(done)});
                                },
                                log});
        uploader.send_pending(false);
        // The first send has no answer yet, so the file is still there; the second call must not
        // send it again.
        uploader.send_pending(false);
        ASSERT_EQ(sent.size(), 1U) << "once per run";
        EXPECT_EQ(sent[0].body["Reason"], "signal SIGSEGV");
        EXPECT_EQ(sent[0].body["Breadcrumbs"], json::array({"initGlobal"}));
        EXPECT_EQ(uploader.in_flight(), 1U);
        sent[0].done(c.answer);
        EXPECT_EQ(uploader.in_flight(), 0U);
        // The file's fate is decided by the answer given just above.
        EXPECT_EQ(std::filesystem::exists(report), c.kept);
    }
}

TEST(CrashUploader, LeftoversGoUnsentAndOnlyTheNewestReportsOfOneStartAreSent) {
    TempDir docs;
    const auto folder = crashes_of(docs.path());
    write_file(folder / "crash-5-1.tmp", "lumenta crash report 1\nversion:");
    write_file(folder / "crash-100-1.txt", "not a report");
    write_file(folder / "notes.txt", "someone else's");
    // Times of one digit and of two: the order is by the numbers in the names, not their text.
    for (int time = 5; time < 17; ++time) {
        write_file(folder / ("crash-" + std::to_string(time) + "-1.txt"), a_report(time));
    }
    std::vector<SentReport> sent;
    std::ostringstream log;
    CrashUploader uploader({docs.path(),
                            [&](const json& body, auto done) {
                                sent.push_back({body, std::move(done)});
                            },
                            log});
    uploader.send_pending(false);
    // Thirteen by name: the three oldest go unsent, the newest is none.
    ASSERT_EQ(sent.size(), CrashUploader::kMaxPerStart - 1);
    // Among the reports chosen, the oldest is sent first.
    EXPECT_EQ(sent.front().body["CrashedAt"], 8);
    EXPECT_EQ(sent.back().body["CrashedAt"], 16);
    // No answer was given to any send, so the nine files sent are still in the folder.
    EXPECT_EQ(files_in(folder).size(), sent.size() + 1) << "the sent ones and the notes";
    EXPECT_FALSE(std::filesystem::exists(folder / "crash-5-1.tmp"));
    EXPECT_FALSE(std::filesystem::exists(folder / "crash-100-1.txt"));
    EXPECT_FALSE(std::filesystem::exists(folder / "crash-7-1.txt"));
    EXPECT_TRUE(std::filesystem::exists(folder / "notes.txt"));
}

TEST(CrashUploader, AChildDirectedPlayersReportsAreRemovedUnsent) {
    TempDir docs;
    write_file(crashes_of(docs.path()) / "crash-100-7.txt", a_report(100));
    int sent = 0;
    std::ostringstream log;
    CrashUploader uploader({docs.path(), [&](const json&, auto) { ++sent; }, log});
    // The reports are deleted and not just passed over, so none is left for a later start to send.
    uploader.send_pending(true);
    EXPECT_EQ(sent, 0);
    EXPECT_TRUE(files_in(crashes_of(docs.path())).empty());
}

// The crash reports the loopback server has stored.
std::vector<server::CrashReport> reports_of(LoopbackServer& server) {
    // A failed listing marks the test as failed but still returns, as ASSERT can't be used in a
    // function that returns a value.
    std::vector<server::CrashReport> out;
    EXPECT_TRUE(server.server().store().list_crash_reports(0, out).ok());
    return out;
}

// Crashes the real game in `docs` by its drill: a back key with --crash-drill segv.
void crash_the_game(const std::filesystem::path& docs, const std::filesystem::path& work) {
    const auto script = work / "drill.txt";
    // The back key sets off the crash. The quit is reached only if the drill did not fire; the
    // child then exits normally and the signalled check fails with its exit code.
    write_file(script, "wait 200\nkey back\nwait 200\nquit\n");
    // The endpoint given here is a local port where no server is expected, so the crashing run
    // leaves its report on disk and sends nothing itself.
    const ChildEnd end =
        run_child(LUMENTA_GAME_PROGRAM,
                  {"--headless", "--docs", docs.string(), "--script", script.string(), "--set",
                   "backendEndpoint=http://127.0.0.1:1", "--crash-drill", "segv"});
    EXPECT_TRUE(end.signalled) << "exit code " << end.exit_code;
    EXPECT_EQ(end.signal, SIGSEGV);
}

AppSetup next_start(const std::filesystem::path& docs, const std::string& endpoint,
                    json saved = nullptr) {
    AppSetup s;
    s.docs = docs.string();
    s.settings = {"backendEndpoint=" + endpoint};
    s.saved = std::move(saved);
    return s;
}

TEST(CrashDrill, TheGamesCrashIsSentOnceAtTheNextStartAndThenGone) {
    TempDir work;
    const auto docs = work.path() / "docs";
    crash_the_game(docs, work.path());
    ASSERT_EQ(files_in(crashes_of(docs)).size(), 1U);

    LoopbackServer server(work.path());
    // The first run sends the report and the second must find nothing to send. The server lives
    // outside the loop, so its list covers both runs and must hold one report each time.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        AppHarness h(next_start(docs, server.endpoint()));
        ReadyEvents ready(h);
        h.start();
        ASSERT_TRUE(run_until(h, [&] { return !ready.errors.empty(); })) << h.log();
        ASSERT_EQ(ready.errors, std::vector<bool>{false});
        ASSERT_TRUE(run_until(h, [&] { return files_in(crashes_of(docs)).empty(); }));
        // In the second run the folder is empty from the start and the wait above ends at once.
        // This pause gives a wrongly repeated send time to reach the server before the count.
        h.run("wait 500");
        const auto reports = reports_of(server);
        ASSERT_EQ(reports.size(), 1U) << "sent once";
        EXPECT_EQ(reports[0].reason, "signal SIGSEGV");
        EXPECT_EQ(reports[0].version, BuildInfo::version());
        EXPECT_EQ(reports[0].platform, "other");
        EXPECT_NE(reports[0].backtrace.find("crash_on_purpose"), std::string::npos)
            << reports[0].backtrace;
        ASSERT_TRUE(h.utils().olvarUserId());
        // The stored report must belong to the player this run is signed in as. It is checked in
        // both runs, so the restarted game has to come back as the same player.
        EXPECT_EQ(server::Backend::public_id(reports[0].player), *h.utils().olvarUserId());
    }
}

TEST(CrashDrill, WithTheServerDownTheReportWaitsForTheNextStart) {
    TempDir work;
    const auto docs = work.path() / "docs";
    crash_the_game(docs, work.path());
    AppHarness h(next_start(docs, "http://127.0.0.1:1"));
    ReadyEvents ready(h);
    h.start();
    ASSERT_TRUE(run_until(h, [&] { return !ready.errors.empty(); })) << h.log();
    // Leaves time for a send to be tried and fail, so that a report removed after a failure would
    // be noticed.
    h.run("wait 1000");
    EXPECT_EQ(files_in(crashes_of(docs)).size(), 1U);
}

TEST(CrashDrill, AChildDirectedPlayerSendsNothing) {
    TempDir work;
    const auto docs = work.path() / "docs";
    crash_the_game(docs, work.path());
    LoopbackServer server(work.path());
    // The saved data of the crashed run, with the flag set.
    std::ifstream in(docs / "savedData.json");
    // Parses without exceptions: a missing or broken file gives a value that is not an object,
    // which the next line replaces with an empty one, so the flag can be set either way.
    json saved = json::parse(in, nullptr, false);
    if (!saved.is_object()) saved = json::object();
    saved["childDirected"] = 1;
    AppHarness h(next_start(docs, server.endpoint(), saved));
    ReadyEvents ready(h);
    h.start();
    ASSERT_TRUE(run_until(h, [&] { return !ready.errors.empty(); })) << h.log();
    // The folder empties here as it does after a successful send, so this alone doesn't show that
    // nothing was sent. The pause and the server's empty list below do.
    ASSERT_TRUE(run_until(h, [&] { return files_in(crashes_of(docs)).empty(); }));
    h.run("wait 500");
    EXPECT_TRUE(reports_of(server).empty());
}

}  // namespace
}  // namespace lumenta::testing
