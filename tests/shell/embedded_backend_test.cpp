// The game's own server as a loadable module: it starts only when asked, from the module the
// build put beside the game, and a missing or broken module is a failed start the game can
// carry on from, never a crash. The whole app's use of it is in tests/account.
#include "shell/embedded_backend.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "support/app_harness.h"
#include "support/loopback_backend.h"

namespace lumenta {
namespace {

using testing::TempDir;

// Waits (really: the start runs on its own thread) for the outcome, at most 20 s.
std::optional<EmbeddedBackend::Outcome> outcome_of(EmbeddedBackend& backend,
                                                   const std::atomic<int>& wakes) {
    // Needs a counter that is still at zero, because the loop ends as soon as it sees any wake.
    // After a time-out the endpoint is taken all the same; with no outcome there the caller's
    // assertion fails instead of the test hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (wakes.load() == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return backend.take_endpoint();
}

TEST(EmbeddedBackend, StartsOnlyWhenAskedAndServesOnALoopbackPort) {
    TempDir docs;
    std::atomic<int> wakes{0};
    {
        EmbeddedBackend backend({docs.path(), "", {}}, [&] { ++wakes; });
        // Gives a start that nobody asked for some real time to show itself before the three
        // checks below.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(backend.started());
        EXPECT_FALSE(backend.take_endpoint());
        EXPECT_FALSE(std::filesystem::exists(docs.path() / EmbeddedBackend::kDatabaseFile));

        backend.start();
        backend.start();  // only the first call starts
        const auto outcome = outcome_of(backend, wakes);
        ASSERT_TRUE(outcome);
        ASSERT_TRUE(outcome->endpoint) << outcome->failure;
        // Only the beginning is compared, which leaves the port number open.
        EXPECT_EQ(outcome->endpoint->rfind("http://127.0.0.1:", 0), 0U) << *outcome->endpoint;
        EXPECT_FALSE(backend.take_endpoint()) << "given once";
        EXPECT_TRUE(std::filesystem::exists(docs.path() / EmbeddedBackend::kDatabaseFile));
    }
    // Read after the backend's scope has closed, so an extra wake from the second `start` or from
    // the shutdown would be counted too.
    EXPECT_EQ(wakes.load(), 1);
}

TEST(EmbeddedBackend, AMissingOrBrokenModuleIsAFailedStartThatNamesIt) {
    TempDir dir;
    const std::filesystem::path broken = dir.path() / "broken";
    std::filesystem::create_directories(broken);
    // A file with the module's name but plain text inside gets past the check for existence and
    // fails at loading, which is why the two rows expect different messages.
    std::ofstream(broken / "liblumenta_embedded_server.so") << "not a shared library";
    const std::filesystem::path empty = dir.path() / "empty";
    std::filesystem::create_directories(empty);
    struct Case {
        const char* name;
        std::filesystem::path module_dir;
        const char* says;
    };
    for (const Case& c : {Case{"missing", empty, "is not beside the game"},
                          Case{"not a library", broken, "cannot load"}}) {
        SCOPED_TRACE(c.name);
        std::atomic<int> wakes{0};
        // The third field is the folder to look for the module in; the other tests leave it empty.
        // Each row has its own counter, as `outcome_of` needs one at zero.
        EmbeddedBackend backend({dir.path(), "", c.module_dir}, [&] { ++wakes; });
        backend.start();
        const auto outcome = outcome_of(backend, wakes);
        ASSERT_TRUE(outcome);
        EXPECT_FALSE(outcome->endpoint);
        EXPECT_NE(outcome->failure.find(c.says), std::string::npos) << outcome->failure;
        EXPECT_NE(outcome->failure.find("liblumenta_embedded_server.so"), std::string::npos)
            << outcome->failure;
    }
}

TEST(EmbeddedBackend, ABackendNeverStartedStopsAtOnceAndAStoppedOneDoesNotStart) {
    TempDir docs;
    std::atomic<int> wakes{0};
    {
        // Nothing is expected in words here: the test passes this point only if destroying a
        // backend that never started returns.
        EmbeddedBackend never({docs.path(), "", {}}, [&] { ++wakes; });
    }
    EmbeddedBackend stopped({docs.path(), "", {}}, [&] { ++wakes; });
    // The stop comes before the start on purpose. `wait_started` must then return although no
    // start is under way; if it waited for one, the test would hang here.
    stopped.begin_stop();
    stopped.start();
    stopped.wait_started();
    EXPECT_FALSE(stopped.started());
    EXPECT_EQ(wakes.load(), 0);
    EXPECT_FALSE(std::filesystem::exists(docs.path() / EmbeddedBackend::kDatabaseFile));
}

TEST(EmbeddedBackend, TheAppStartsItsServerOnlyOnceItsClockMoves) {
    TempDir docs;
    testing::AppSetup setup;
    setup.embedded_backend = true;
    setup.docs = docs.path().string();
    testing::AppHarness h(setup);
    h.start();
    EXPECT_FALSE(std::filesystem::exists(docs.path() / EmbeddedBackend::kDatabaseFile))
        << "nothing of the server before the first frame";
    // The first movement of the virtual clock; `start` alone must not have created the database.
    h.run("wait 10");
    // Being signed in needs an answer from the server, so this shows more than a started module.
    // The state is dumped afresh at each check of the condition.
    ASSERT_TRUE(testing::run_until(h, [&] { return h.state()["account"]["signedIn"] == true; }))
        << h.log();
    EXPECT_TRUE(std::filesystem::exists(docs.path() / EmbeddedBackend::kDatabaseFile));
}

}  // namespace
}  // namespace lumenta
