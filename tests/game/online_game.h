#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/game_params.h"
#include "server/definitions.h"
#include "server/server.h"
#include "server/settings.h"
#include "server/store/store.h"
#include "support/app_harness.h"

namespace lumenta::testing {

// The whole app signed in to a server of the test's own on 127.0.0.1 (the server library
// with a temporary SQLite file and the definitions that ship with it), for the game's
// look-ups and reveals. A new account is granted `reveals` reveals.
class OnlineGame {
  public:
    explicit OnlineGame(int reveals, RewardedVideos videos = {}) {
        std::unique_ptr<server::Store> store;
        EXPECT_TRUE(server::open_store("sqlite:" + (dir_.path() / "game.db").string(), store).ok());
        server::ServerSettings settings;
        settings.geoip_database.clear();
        settings.geoip_database_v6.clear();
        settings.daily_grant.reset();
        settings.threads = 4;
        settings.new_account_grants.clear();
        if (reveals > 0) settings.new_account_grants.push_back({"reveal", reveals});
        const Status s = server::Server::start({}, std::move(store), settings, server_);
        EXPECT_TRUE(s.ok()) << s.message();
        AppSetup setup;
        setup.settings = {"backendEndpoint=http://127.0.0.1:" + std::to_string(server_->port())};
        setup.rewarded_videos = std::move(videos);
        harness_ = std::make_unique<AppHarness>(std::move(setup));
    }
    ~OnlineGame() {
        harness_.reset();
        if (server_) server_->stop();
    }
    OnlineGame(const OnlineGame&) = delete;
    OnlineGame& operator=(const OnlineGame&) = delete;

    AppHarness& h() { return *harness_; }

    // Starts the app and waits in the menu until the account is signed in.
    bool sign_in() {
        h().start();
        const bool done = run_until([this] {
            const auto d = h().dump();
            return d["scene"] == "menu" && d["state"]["account"]["signedIn"] == true;
        });
        h().run("wait 400");
        return done;
    }

    // Enters the game from the screen shown now (the menu) and waits out the fade.
    void play(GameParams params) {
        h().utils().changeScene("game", std::move(params));
        h().run("wait 400");
    }

    // Steps the virtual clock 1 ms at a time until `done` holds or 20 real seconds have
    // passed; the server answers in real time.
    bool run_until(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            h().run("wait 1");
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }

    // The definition the server holds for `word` in `language`.
    static std::string definition(const std::string& language, const std::string& word) {
        static const server::Definitions definitions = [] {
            server::Definitions d;
            d.load(server::shipped_definitions_folder());
            return d;
        }();
        return definitions.find(language, word).value_or("(none)");
    }

  private:
    TempDir dir_;
    std::unique_ptr<server::Server> server_;
    std::unique_ptr<AppHarness> harness_;
};

}  // namespace lumenta::testing
