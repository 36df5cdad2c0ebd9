#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "server/server.h"
#include "server/settings.h"
#include "services/event_subscription.h"
#include "support/app_harness.h"

namespace lumenta::testing {

// A server of the test's own on 127.0.0.1 with a temporary SQLite file in `dir`; it stops
// when the object goes.
class LoopbackServer {
  public:
    // The server's defaults without what a test cannot control: no country database, no daily
    // grant (a test that runs over midnight would see one), two request threads.
    static server::ServerSettings test_settings();

    explicit LoopbackServer(const std::filesystem::path& dir,
                            server::ServerSettings settings = test_settings());
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string endpoint() const;
    server::Server& server() { return *server_; }

  private:
    std::unique_ptr<server::Server> server_;
};

// Steps the headless app one virtual millisecond at a time until `done` holds or `limit` real
// time has passed. The virtual clock never runs ahead of the real one, so the loopback answers
// of a loaded machine do not meet the game's time-outs early.
bool run_until(AppHarness& h, const std::function<bool()>& done,
               std::chrono::seconds limit = std::chrono::seconds(20));

// The start-up's sign-in outcomes (the error flag of each ready event), from before the start.
struct ReadyEvents {
    explicit ReadyEvents(AppHarness& h);
    std::vector<bool> errors;
    EventSubscription subscription;
};

}  // namespace lumenta::testing
