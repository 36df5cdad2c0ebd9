/*
 * Runs a real server inside the test process and steps the headless app against it. A
 * LoopbackServer opens a store on shared.db in the given directory, hands it to the server and
 * gives out the address with the port the server reports. run_until then alternates app steps with
 * short real sleeps, and ReadyEvents collects the start-up outcomes published meanwhile.
 */
#include "support/loopback_backend.h"

#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <variant>

#include "server/store/store.h"
#include "services/app_events.h"
#include "services/event_dispatcher.h"

namespace lumenta::testing {

server::ServerSettings LoopbackServer::test_settings() {
    server::ServerSettings settings;
    settings.geoip_database.clear();
    settings.geoip_database_v6.clear();
    settings.daily_grant.reset();
    settings.threads = 2;
    return settings;
}

LoopbackServer::LoopbackServer(const std::filesystem::path& dir, server::ServerSettings settings) {
    std::unique_ptr<server::Store> store;
    const Status opened = server::open_store("sqlite:" + (dir / "shared.db").string(), store);
    EXPECT_TRUE(opened.ok()) << opened.message();
    const Status started = server::Server::start({}, std::move(store), settings, server_);
    EXPECT_TRUE(started.ok()) << started.message();
}

LoopbackServer::~LoopbackServer() {
    // A failed start is only an EXPECT, so construction can end without a server to stop.
    if (server_) server_->stop();
}

std::string LoopbackServer::endpoint() const {
    return "http://127.0.0.1:" + std::to_string(server_->port());
}

bool run_until(AppHarness& h, const std::function<bool()>& done, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition comes before the clock, so one that already holds returns true without a step,
    // even with a limit of zero.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        h.run("wait 1");
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

ReadyEvents::ReadyEvents(AppHarness& h)
    : subscription(
          h.utils().eventDispatcher().subscribe(AppEventName::kUtil, [this](const AppEvent& e) {
              if (const auto* ready = std::get_if<InitReadyEvent>(&e)) {
                  errors.push_back(ready->error);
              }
          })) {}

}  // namespace lumenta::testing
