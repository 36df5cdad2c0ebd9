// The whole app against the real server library on loopback: the game's own embedded server,
// a shared server at a configured address, a server that is down, and one that answers
// nonsense (a fake).
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "server/server.h"
#include "server/store/store.h"
#include "services/event_dispatcher.h"
#include "support/app_harness.h"
#include "support/loopback_backend.h"

namespace lumenta::testing {
namespace {

using nlohmann::json;

// Gathers the harness options: `settings` are "name=value" overrides, `embedded` allows the game's
// own server, and `fake_http` lets the test answer requests by hand. A test passes `docs` when its
// files must outlast one harness.
AppSetup setup(std::vector<std::string> settings, bool embedded, bool fake_http = false,
               std::string docs = {}) {
    AppSetup s;
    s.settings = std::move(settings);
    s.embedded_backend = embedded;
    s.fake_http = fake_http;
    s.docs = std::move(docs);
    return s;
}

// The accounts of these tests start with reveals and the free backgrounds only.
server::ServerSettings grants_settings() {
    server::ServerSettings settings = LoopbackServer::test_settings();
    settings.threads = 4;
    // The tests count on these numbers: 5 reveals at sign-in, and the two backgrounds as the
    // chooser's only rows.
    settings.new_account_grants = {{"reveal", 5}, {"wc_background", 1}, {"none_background", 1}};
    return settings;
}

// Starts the app twice over one documents directory. The directory is declared outside the loop
// while the harness is rebuilt in it, so the second run can find the account only through what the
// first left on disk.
TEST(AccountApp, TheGamesOwnServerSignsInAndTheSplashLeavesOnTheStartUpEvent) {
    TempDir docs;
    std::string name;
    std::string id;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "first start" : "later start");
        AppHarness h(setup({}, true, false, docs.path().string()));
        ReadyEvents ready(h);
        h.start();
        ASSERT_TRUE(run_until(h, [&] { return !ready.errors.empty(); })) << h.log();
        // One entry per ready event, true meaning an error: a single false is one successful
        // sign-in.
        EXPECT_EQ(ready.errors, std::vector<bool>{false});
        // The start-up's fallback timer moves to the menu at 2000 ms, so an earlier time shows
        // that the event came first.
        const double at = h.dump()["time"].get<double>();
        EXPECT_LT(at, 2000) << "the start-up event, not the timer";
        h.run("wait 400");
        EXPECT_EQ(h.dump()["scene"], "menu");
        const json account = h.state()["account"];
        EXPECT_EQ(account["signedIn"], true);
        EXPECT_EQ(account["olvarUserId"], true);
        EXPECT_GE(account["reveals"].get<int>(), 10) << "a new account's reveals";
        // Runs past the 2000 ms timer to show that no second ready event follows.
        h.run("wait 3000");
        EXPECT_EQ(ready.errors.size(), 1U) << "once";
        ASSERT_TRUE(h.utils().olvarUserId());
        const std::string shown = h.state()["account"]["displayName"];
        if (run == 0) {
            name = shown;
            id = *h.utils().olvarUserId();
            EXPECT_FALSE(name.empty());
        } else {
            EXPECT_EQ(shown, name) << "kept";
            EXPECT_EQ(*h.utils().olvarUserId(), id) << "the same account";
        }
        EXPECT_TRUE(std::filesystem::exists(docs.path() / "backend.db"));
    }
}

// The embedded server is allowed here too, yet the configured address wins, which the absent
// backend.db proves.
TEST(AccountApp, ASharedServerAtAConfiguredAddressServesRevealsAndBackgrounds) {
    TempDir dir;
    // Declared before the harness, so it is destroyed after it and the app never outlives its
    // server.
    LoopbackServer shared(dir.path(), grants_settings());
    AppHarness h(setup({"backendEndpoint=" + shared.endpoint()}, true));
    ReadyEvents ready(h);
    h.start();
    ASSERT_TRUE(run_until(h, [&] { return !ready.errors.empty(); })) << h.log();
    EXPECT_EQ(ready.errors, std::vector<bool>{false});
    EXPECT_FALSE(std::filesystem::exists(h.docs() / "backend.db")) << "no server of its own";
    EXPECT_EQ(h.state()["account"]["reveals"], 5);

    // The consumable round trip, ending in "consumableSink".
    bool sunk = false;
    // The channel carries other events as well, so the type is tested, and the flag keeps its
    // value once set.
    EventSubscription sink = h.utils().eventDispatcher().subscribe(
        AppEventName::kUtil,
        [&](const AppEvent& e) { sunk = sunk || std::holds_alternative<ConsumableSinkEvent>(e); });
    h.utils().backEndUseConsumable("reveal");
    ASSERT_TRUE(run_until(h, [&] { return sunk; }));
    // One of the 5 granted reveals is spent, and both the dumped state and the goods lookup must
    // show 4.
    EXPECT_EQ(h.state()["account"]["reveals"], 4);
    EXPECT_EQ(h.utils().getUserVgood("reveal").number, 4);

    // The background chooser lists what the account owns.
    h.run("wait 2000");
    h.tap("setting2");
    h.tap("look");
    h.tap("background", 1200);
    ASSERT_EQ(h.dump()["overlay"], "themes") << h.dump()["overlayState"].dump();
    // The rows may come after the overlay has opened, so they are awaited before their keys and
    // order are compared.
    ASSERT_TRUE(run_until(h, [&] { return h.overlay()["rows"].size() == 2; }));
    std::vector<std::string> rows;
    const json overlay = h.overlay();
    for (const json& row : overlay["rows"]) rows.push_back(row["key"]);
    EXPECT_EQ(rows, (std::vector<std::string>{"wc_background", "none_background"}));
}

// A failed sign-in still raises the ready event, with its error flag set, and the start-up moves
// to the menu on that event whatever its outcome.
TEST(AccountApp, AServerThatIsDownLeavesTheGameOffline) {
    // A port nothing listens on: the sign-in fails at once.
    AppHarness h(setup({"backendEndpoint=http://127.0.0.1:1"}, false));
    ReadyEvents ready(h);
    h.start();
    ASSERT_TRUE(run_until(h, [&] { return !ready.errors.empty(); }));
    EXPECT_EQ(ready.errors, std::vector<bool>{true});
    h.run("wait 400");
    EXPECT_EQ(h.dump()["scene"], "menu");
    // Compares the whole section, so an added or missing field fails as well; the name must be
    // null, not an empty text.
    EXPECT_EQ(h.state()["account"], (json{{"signedIn", false},
                                          {"olvarUserId", false},
                                          {"reveals", 0},
                                          {"displayName", nullptr}}));
    // Without an account the background row ends in the no-connection box.
    h.tap("setting2");
    h.tap("look");
    h.tap("background", 1200);
    EXPECT_EQ(h.dump()["overlay"], "levelEnd");
    // The same overlay also shows the start-up's messages about saving, so the text identifies the
    // box.
    EXPECT_EQ(h.overlay()["params"]["subHeader"], h.utils().returnLocalString("noConnection"));
}

// With the fake client no request leaves the process; each waits until the test answers it.
TEST(AccountApp, AServerThatAnswersNonsenseEndsTheSplashWithAnError) {
    AppHarness h(setup({"backendEndpoint=https://backend.invalid"}, false, true));
    ReadyEvents ready(h);
    h.start();
    h.run("wait 100");
    // Stops the test here when nothing was sent, since front() on an empty list is undefined.
    ASSERT_FALSE(h.http()->pending().empty());
    // Status 200 makes the transport look successful, so only the unreadable body can cause the
    // error.
    h.http()->answer(h.http()->pending().front(), 200, "<html>maintenance</html>");
    h.run("wait 100");
    EXPECT_EQ(ready.errors, std::vector<bool>{true});
    h.run("wait 400");
    // The waits add up to 100 + 100 + 400 = 600 ms, well before the 2000 ms timer, so the error
    // event itself must have opened the menu.
    EXPECT_EQ(h.dump()["scene"], "menu");
    EXPECT_EQ(h.state()["account"]["signedIn"], false);
}

}  // namespace
}  // namespace lumenta::testing
