#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/display/group.h"
#include "engine/display/text.h"
#include "support/app_harness.h"

namespace lumenta::testing {

// The whole app headless over a fake backend that the test answers: signed in as the player
// "00A1" and waiting on the menu. The leaderboard requests are left for the test to answer.
class LeaderboardApp final {
  public:
    static constexpr const char* kPlayerId = "00A1";

    struct Setup {
        bool dark = false;
        int pixel_width = 720;
        int pixel_height = 1280;
    };
    explicit LeaderboardApp(Setup setup);
    LeaderboardApp() : LeaderboardApp(Setup{}) {}

    AppHarness& h() { return h_; }
    FakeHttpClient& http() { return *h_.http(); }

    // From the menu to the leaderboard scene, through the cup.
    void open();
    // The leaderboard requests not answered yet.
    std::vector<RequestId> leaderboard_requests() const;
    // Answers the oldest pending leaderboard request with `entries` as its list, then lets a
    // frame pass.
    void answer(const nlohmann::json& entries);
    void answer_raw(int status, std::string body);
    nlohmann::json state() { return h_.state(); }

    // Every text of the scene's view with this id, in drawing order.
    std::vector<const Text*> texts(const std::string& id);
    const Node* find(const std::string& id);

    // `n` entries ranked from 0, the player's at `own` (none: no own entry).
    static nlohmann::json entries(int n, std::optional<int> own);
    static nlohmann::json entry(std::optional<int> position, std::optional<std::string> name,
                                std::optional<int> score, std::string player_id);

  private:
    static AppSetup app_setup(const Setup& setup);
    AppHarness h_;
};

}  // namespace lumenta::testing
