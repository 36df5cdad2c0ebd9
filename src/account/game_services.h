#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "account/leaderboard_list.h"
#include "account/platform_sign_ins.h"
#include "account/rest_caller.h"

namespace lumenta {

// A "gameServices" notice.
struct GameServicesNotice final {
    // Which answer it reports, so that the hub can tell a login from a display-name update.
    enum class Source { kPlatform, kLogin, kDisplayName, kCloudScript, kLeaderboard };
    Source source = Source::kPlatform;
    // "loggedIn" (a platform sign-in), "init" (a REST answer), or the phase of a failed
    // platform step; empty for cloud answers.
    std::string phase;
    bool isError = false;
    // Whether the notice carries `data`, and what the hub reads of it.
    bool has_data = false;
    std::optional<std::string> displayName;
    std::optional<std::string> playerId;
    std::optional<std::string> email;
    std::optional<std::string> OlvarId;
    // The platform service's message of a failure.
    std::string message;
    // Cloud answers: `subType` "retrieveDef", `status` "found" or "notFound", `definition`,
    // and the `word` argument the call was sent with.
    // Leaderboard answers: `type` "leaderboard", `subType` the statistic asked for.
    std::string type;
    std::string subType;
    std::string status;
    std::string definition;
    std::string word;
    // Leaderboard answers: the list; none when the answer held none (`isError` is then set).
    std::optional<std::vector<LeaderboardEntry>> leaderboard;

    // A platform notice of `phase`: an error with the service's message, or a success.
    static GameServicesNotice platform(std::string phase, bool is_error, std::string message = {}) {
        GameServicesNotice notice;
        notice.phase = std::move(phase);
        notice.isError = is_error;
        notice.message = std::move(message);
        return notice;
    }
};

// The module `gameServices`: signs the player in to the platform's game service (where there
// is one) and logs in to the backend's REST interface with the device's id, then sends the
// app's own REST calls (display-name updates, cloud functions). Each login answer that is a
// success replaces the token and the backend player id: the last one wins. Event thread only.
class GameServices final {
  public:
    using NoticeHandler = std::function<void(const GameServicesNotice&)>;

    // REQUIRES: `http` and the services in `platform` outlive the module.
    GameServices(HttpClient& http, BackendAddress address, PlatformSignIns platform,
                 NoticeHandler on_notice);

    // Starts the platform sign-in of `platform_subtype` and the REST login with `device_id`
    // (the Android login also sends `android_api_level`). May be called again.
    void start(std::string_view platform_subtype, const std::string& device_id,
               int android_api_level);

    void connectToCustomId(const std::string& id);
    void connectIOSDeviceId(const std::string& id);
    void connectToAndroidDeviceId(const std::string& id, int android_api_level);
    // Sends `displayName` to the backend, with the token; before any login it waits for the
    // next successful one.
    void updateUserTitleDisplayName();
    // Calls the cloud function `name` with `arguments` (the `value1` of its parameter).
    void executeCloudScript(std::string_view name, nlohmann::json arguments);
    // Asks for the leaderboard around the player of the statistic `statistic`, with the token
    // and the backend player id of the last login. Its answer comes as a notice of `type`
    // "leaderboard" and `subType` `statistic`: with the list, or with `isError` when the
    // answer held none (no answer, no body, no `data` or no `Leaderboard`). Asked while the
    // first login is still out, it waits for that login, and fails when every login does.
    void retrieveLeaderboard(const std::string& statistic);

    // How many entries a leaderboard request asks for.
    static constexpr std::int64_t kLeaderboardSize = 20;

    const std::string& displayName() const { return displayName_; }
    void set_display_name(std::string name) { displayName_ = std::move(name); }
    const std::string& playerId() const { return playerId_; }
    const std::string& email() const { return email_; }
    const std::string& backend_player_id() const { return backend_player_id_; }
    bool has_token() const { return !token_.empty(); }

  private:
    void post_login(std::string_view path, const nlohmann::json& body);
    void on_login_answer(const HttpResponse& response, GameServicesNotice::Source source);
    void on_leaderboard_answer(const HttpResponse& response, const std::string& statistic);
    void send_leaderboard_request(const std::string& statistic);
    void release_waiting_leaderboards();
    // `asked` is the `word` argument of the call answered ("" when it had none).
    void on_cloud_answer(const HttpResponse& response, const std::string& asked);
    void notify(const GameServicesNotice& notice) const;
    void huawei_sign_in();
    void amazon_sign_in();
    void game_center_sign_in();
    void play_games_sign_in();

    RestCaller rest_;
    PlatformSignIns platform_;
    NoticeHandler on_notice_;
    // The entity token of the last successful login: a secret, only ever sent as a header.
    std::string token_;
    std::string backend_player_id_;
    std::string displayName_;
    std::string playerId_;
    std::string email_;
    bool name_waits_for_login_ = false;
    // Logins sent and not answered yet, and the leaderboards asked for before any login.
    int logins_out_ = 0;
    std::vector<std::string> leaderboards_waiting_;
};

}  // namespace lumenta
