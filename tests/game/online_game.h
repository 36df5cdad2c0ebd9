#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/game_params.h"
#include "server/definitions.h"
#include "server/settings.h"
#include "services/platform/fake_platform_services.h"
#include "support/app_harness.h"
#include "support/loopback_backend.h"

namespace lumenta::testing {

// An ad network of the test's own in place of the desktop's video card: whether it has a
// video ready, what it was asked to show, and a reward it can hand out as a network would.
struct FakeVideoNetwork {
    bool available = false;
    FakeAdAdapter::Record record;
    FakeAdAdapter* adapter = nullptr;

    // The network's notice that the player watched a video to its end.
    void reward() const {
        if (adapter != nullptr && adapter->dispatcher) {
            adapter->dispatcher({"house", std::string(ad_text::kRewardedVideo),
                                 std::string(ad_text::kPhaseReward)});
        }
    }
};

// The whole app signed in to a server of the test's own on 127.0.0.1 (the server library
// with a temporary SQLite file and the definitions that ship with it), for the game's
// look-ups and reveals. A new account is granted `reveals` reveals.
class OnlineGame {
  public:
    // With `videos`, that network stands in for the desktop's own video card.
    explicit OnlineGame(int reveals, FakeVideoNetwork* videos = nullptr)
        : server_(dir_.path(), settings_granting(reveals)) {
        AppSetup setup;
        setup.settings = {"backendEndpoint=" + server_.endpoint()};
        harness_ = std::make_unique<AppHarness>(std::move(setup));
        if (videos != nullptr) {
            harness_->utils().register_ad_adapter("house", [videos] {
                auto adapter = std::make_unique<FakeAdAdapter>(videos->record, videos->available);
                videos->adapter = adapter.get();
                return adapter;
            });
        }
    }
    // The game goes before its server.
    ~OnlineGame() { harness_.reset(); }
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

    bool run_until(const std::function<bool()>& done) { return testing::run_until(h(), done); }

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
    static server::ServerSettings settings_granting(int reveals) {
        server::ServerSettings settings = LoopbackServer::test_settings();
        settings.threads = 4;
        settings.new_account_grants.clear();
        if (reveals > 0) settings.new_account_grants.push_back({"reveal", reveals});
        return settings;
    }

    TempDir dir_;
    LoopbackServer server_;
    std::unique_ptr<AppHarness> harness_;
};

}  // namespace lumenta::testing
