/*
 * Runs two sign-ins side by side: the platform's service supplies the player's name and id, and a
 * backend login with the device id supplies the token. They can finish in either order, so
 * name_waits_for_login_ holds back a name that arrives before the token, and on_login_answer sends
 * it later. Leaderboard requests made while the first login is out are queued in
 * leaderboards_waiting_ and released by login answers. Results reach the owner as notices, with
 * the source telling which kind of answer it was.
 */
#include "account/game_services.h"

#include "account/answer_json.h"
#include "base/utf8.h"
#include "protocol/backend_calls.h"
#include "services/platform_detection.h"

namespace lumenta {
namespace calls = backend_calls;
using nlohmann::json;
using Source = GameServicesNotice::Source;

namespace {

constexpr std::string_view kLoggedIn = "loggedIn";
constexpr std::string_view kInit = "init";
constexpr std::string_view kLeaderboardType = "leaderboard";

// A name from a platform service, kept only when it is valid UTF-8 (it is saved as JSON).
std::optional<std::string> clean_name(std::string name) {
    // Empty and invalid names both become none, which the callers turn into "", so displayName_
    // has a single value for "no usable name".
    if (name.empty() || !utf8::is_valid(name)) return std::nullopt;
    return name;
}

}  // namespace

GameServices::GameServices(HttpClient& http, BackendAddress address, PlatformSignIns platform,
                           NoticeHandler on_notice)
    : rest_(http, std::move(address)), platform_(platform), on_notice_(std::move(on_notice)) {}

void GameServices::notify(const GameServicesNotice& notice) const {
    if (on_notice_) on_notice_(notice);
}

void GameServices::start(std::string_view platform_subtype, const std::string& device_id,
                         int android_api_level) {
    namespace p = platform_text;
    // The platform sign-in and the backend login do not wait for each other. Where the platform
    // service is null, the sign-in returns without a notice and the login still goes out. A
    // subtype not listed here gets just the custom id login.
    if (platform_subtype == p::kHuawei) {
        huawei_sign_in();
        connectToAndroidDeviceId(device_id, android_api_level);
    } else if (platform_subtype == p::kAmazon) {
        amazon_sign_in();
        connectToAndroidDeviceId(device_id, android_api_level);
    } else if (platform_subtype == p::kIos) {
        game_center_sign_in();
        connectIOSDeviceId(device_id);
    } else if (platform_subtype == p::kGoogle) {
        play_games_sign_in();
        connectToAndroidDeviceId(device_id, android_api_level);
    } else {
        connectToCustomId(device_id);
    }
}

// --- REST -------------------------------------------------------------------------------------

void GameServices::post_login(std::string_view path, const json& body) {
    // Counted before the post and uncounted before the answer is handled. When the last of several
    // logins fails, on_login_answer therefore sees 0 and can fail the waiting leaderboards.
    ++logins_out_;
    rest_.post(path, body, {}, [this](const HttpResponse& r) {
        --logins_out_;
        on_login_answer(r, Source::kLogin);
    });
}

void GameServices::connectToCustomId(const std::string& id) {
    // The fields are filled by position: the player's id comes before the title id, and true asks
    // for the account to be created.
    calls::LoginRequest login{calls::LoginKind::kCustomId, id, rest_.address().title_id, true, {}};
    post_login(calls::kLoginWithCustomId, calls::to_json(login));
}

void GameServices::connectIOSDeviceId(const std::string& id) {
    calls::LoginRequest login{
        calls::LoginKind::kIosDeviceId, id, rest_.address().title_id, true, {}};
    post_login(calls::kLoginWithIosDeviceId, calls::to_json(login));
}

void GameServices::connectToAndroidDeviceId(const std::string& id, int android_api_level) {
    calls::LoginRequest login{calls::LoginKind::kAndroidDeviceId, id, rest_.address().title_id,
                              true, static_cast<double>(android_api_level)};
    post_login(calls::kLoginWithAndroidDeviceId, calls::to_json(login));
}

void GameServices::updateUserTitleDisplayName() {
    // The backend takes names only from a signed-in player, so the update carries the token;
    // a name given before any login goes out with the next one.
    if (token_.empty()) {
        name_waits_for_login_ = true;
        return;
    }
    // Cleared before the answer is known, so an update that fails is not sent again by the next
    // login.
    name_waits_for_login_ = false;
    // The answer is marked kDisplayName, which keeps it from sending the name again or releasing
    // leaderboards in on_login_answer.
    rest_.post(calls::kUpdateDisplayName, json{{"DisplayName", displayName_}}, token_,
               [this](const HttpResponse& r) { on_login_answer(r, Source::kDisplayName); });
}

void GameServices::on_login_answer(const HttpResponse& response, Source source) {
    GameServicesNotice notice;
    notice.source = source;
    notice.phase = kInit;
    const auto body = answer_json::object_body(response);
    const json* data = body ? answer_json::success_data(*body) : nullptr;
    if (data == nullptr) {
        notice.isError = true;
        notify(notice);
        // With two logins out, the first failure leaves the count at 1 and the queue waits; the
        // second brings it to 0 and the waiting requests fail.
        if (source == Source::kLogin) release_waiting_leaderboards();
        return;
    }
    if (const json* entity = answer_json::object_at(*data, "EntityToken")) {
        // A success without a usable token keeps the earlier one; the player id below is treated
        // the same way.
        if (auto token = answer_json::text_at(*entity, "EntityToken"); token && !token->empty()) {
            token_ = std::move(*token);
        }
    }
    notice.OlvarId = answer_json::text_at(*data, "OlvarId");
    if (notice.OlvarId && !notice.OlvarId->empty()) backend_player_id_ = *notice.OlvarId;
    notice.displayName = answer_json::text_at(*data, "displayName");
    notice.has_data = true;
    // Worked out after the token is stored, since a name can go out only once there is one.
    const bool send_name = name_waits_for_login_ && source == Source::kLogin && !token_.empty();
    // The login is reported first, so its notice comes ahead of those for the name update and the
    // released leaderboards.
    notify(notice);
    if (send_name) updateUserTitleDisplayName();
    if (source == Source::kLogin) release_waiting_leaderboards();
}

void GameServices::release_waiting_leaderboards() {
    // Having a token is enough to release the queue even while other logins are out. Without one,
    // the queue waits until no login is left.
    if (leaderboards_waiting_.empty() || (token_.empty() && logins_out_ > 0)) return;
    std::vector<std::string> waiting;
    // The queue is emptied before the loop because a notice handler may call retrieveLeaderboard,
    // which can add to leaderboards_waiting_ and would upset a loop over it.
    waiting.swap(leaderboards_waiting_);
    for (const std::string& statistic : waiting) {
        if (!token_.empty()) {
            send_leaderboard_request(statistic);
            continue;
        }
        // Every login failed: no list can be read now.
        GameServicesNotice notice;
        notice.source = Source::kLeaderboard;
        notice.type = std::string(kLeaderboardType);
        notice.subType = statistic;
        notice.isError = true;
        notify(notice);
    }
}

void GameServices::executeCloudScript(std::string_view name, json arguments) {
    // The answer names the function but not the word, so the call remembers it.
    std::string asked;
    // The word is copied out now because arguments is moved into the request body below. A missing
    // or non-text word leaves "".
    if (arguments.is_object()) {
        if (const auto it = arguments.find("word"); it != arguments.end() && it->is_string()) {
            asked = it->get<std::string>();
        }
    }
    rest_.post(
        calls::kExecuteCloudScript, calls::cloud_script_body(name, std::move(arguments)), token_,
        [this, asked = std::move(asked)](const HttpResponse& r) { on_cloud_answer(r, asked); });
}

void GameServices::on_cloud_answer(const HttpResponse& response, const std::string& asked) {
    const auto body = answer_json::object_body(response);
    // The envelope's code is not checked here, unlike in success_data: an object under "data" is
    // enough.
    const json* data = body ? answer_json::object_at(*body, "data") : nullptr;
    if (data == nullptr) return;  // the caller's own time-out ends its wait
    // A missing FunctionName is an empty optional, which compares unequal to the text, so such an
    // answer is dropped as well.
    if (answer_json::text_at(*data, "FunctionName") != std::string(calls::kRetrieveDefinition)) {
        return;
    }
    GameServicesNotice notice;
    notice.source = Source::kCloudScript;
    notice.subType = std::string(calls::kRetrieveDefinition);
    notice.word = asked;
    // A result of any other JSON type, or none, counts as "notFound" and is flagged as an error.
    if (auto result = answer_json::text_at(*data, "FunctionResult")) {
        notice.status = "found";
        notice.isError = false;
        notice.definition = std::move(*result);
    } else {
        notice.status = "notFound";
        notice.isError = true;
    }
    notify(notice);
}

void GameServices::retrieveLeaderboard(const std::string& statistic) {
    // The leaderboard is read for a signed-in player: a request made before the first login
    // waits for it (and fails with it).
    if (token_.empty() && logins_out_ > 0) {
        // Queued without checking for duplicates: asking twice for one statistic sends two
        // requests later.
        leaderboards_waiting_.push_back(statistic);
        return;
    }
    send_leaderboard_request(statistic);
}

void GameServices::send_leaderboard_request(const std::string& statistic) {
    calls::LeaderboardRequest request;
    request.StatisticName = statistic;
    request.MaxResultsCount = kLeaderboardSize;
    // Left out until a login has given an id.
    if (!backend_player_id_.empty()) request.CharacterId = backend_player_id_;
    rest_.post(calls::kGetLeaderboardAroundPlayer, calls::to_json(request), token_,
               [this, statistic](const HttpResponse& r) { on_leaderboard_answer(r, statistic); });
}

void GameServices::on_leaderboard_answer(const HttpResponse& response,
                                         const std::string& statistic) {
    GameServicesNotice notice;
    notice.source = Source::kLeaderboard;
    notice.type = std::string(kLeaderboardType);
    // Filed under the statistic that was asked for, so that each board keeps its own list.
    notice.subType = statistic;
    if (response.answered()) notice.leaderboard = leaderboard_list::list_of_body(response.body);
    // An engaged but empty list is a success; just a missing one is an error.
    notice.isError = !notice.leaderboard.has_value();
    notice.has_data = notice.leaderboard.has_value();
    notify(notice);
}

// --- Platform sign-ins ------------------------------------------------------------------------

void GameServices::huawei_sign_in() {
    if (platform_.huawei == nullptr) return;
    platform_.huawei->init_and_sign_in(
        [this](const HuaweiAccountService::Answer& answer) {
            GameServicesNotice notice = GameServicesNotice::platform(std::string(kLoggedIn), false);
            // The data is parsed only when the service reports no error. It passes the same size
            // and nesting limits as a backend body, and text that fails them is reported like a
            // failed sign-in.
            const auto data =
                answer.isError ? std::nullopt : answer_json::object_of_text(answer.data);
            if (!data) {
                notice.isError = true;
                notice.message = answer.message;
                notify(notice);
                return;
            }
            playerId_ = answer_json::text_at(*data, "getUnionId").value_or("");
            displayName_ =
                clean_name(answer_json::text_at(*data, "getDisplayName").value_or("")).value_or("");
            // Reads displayName_, so that field must be set first. If the token is not there yet,
            // this call only marks the name as waiting.
            updateUserTitleDisplayName();
            notice.has_data = true;
            notice.playerId = playerId_;
            if (!displayName_.empty()) notice.displayName = displayName_;
            notify(notice);
        },
        "DEFAULT_AUTH_REQUEST_PARAM_GAME", {"setProfile", "setId"});
}

void GameServices::amazon_sign_in() {
    AmazonLoginService* amazon = platform_.amazon;
    if (amazon == nullptr) return;
    // This one callback drives the whole sign-in by phase: "init" starts the login, "login" asks
    // for the profile, and "fetchUserProfile" stores the name and email. An error at any phase is
    // reported under that phase and starts no further step.
    amazon->init([this, amazon](const AmazonLoginService::Answer& answer) {
        if (answer.isError) {
            notify(GameServicesNotice::platform(answer.phase, true, answer.message));
            return;
        }
        if (answer.phase == "init") {
            amazon->login();
        } else if (answer.phase == "login") {
            amazon->fetchUserProfile();
        } else if (answer.phase == "fetchUserProfile") {
            displayName_ = clean_name(answer.userName).value_or("");
            email_ = answer.email;
            updateUserTitleDisplayName();
            GameServicesNotice notice = GameServicesNotice::platform(std::string(kLoggedIn), false);
            notice.has_data = true;
            if (!displayName_.empty()) notice.displayName = displayName_;
            notice.email = email_;
            notify(notice);
        }
    });
}

void GameServices::game_center_sign_in() {
    GameCenterService* center = platform_.game_center;
    if (center == nullptr) return;
    // The steps are nested because each needs the one before: init, then the local player, then
    // the identity signature. The notice goes out after the last.
    center->init([this, center] {
        center->loadLocalPlayer([this, center](const GameCenterService::Player& player) {
            playerId_ = player.playerID;
            displayName_ = clean_name(player.alias).value_or("");
            updateUserTitleDisplayName();
            center->requestIdentitySignature([this](const GameCenterService::Signature& s) {
                updateUserTitleDisplayName();
                GameServicesNotice notice =
                    GameServicesNotice::platform(std::string(kLoggedIn), s.isError);
                // A failed signature sets isError, but the player's id and name were already
                // loaded, so the notice carries them either way.
                notice.has_data = true;
                notice.playerId = playerId_;
                if (!displayName_.empty()) notice.displayName = displayName_;
                notify(notice);
            });
        });
    });
}

void GameServices::play_games_sign_in() {
    PlayGamesService* games = platform_.play_games;
    if (games == nullptr) return;
    games->init();
    games->isConnected([this, games](bool connected) {
        // Not being connected ends the sign-in without a notice, so the owner hears only from the
        // backend login.
        if (!connected) return;
        games->loadPlayers([this](const PlayGamesService::Players& answer) {
            // The empty check also protects the front() calls below, which need at least one
            // player. Just the first player is used.
            if (answer.isError || answer.players.empty()) {
                notify(GameServicesNotice::platform(std::string(kLoggedIn), true, answer.message));
                return;
            }
            displayName_ = clean_name(answer.players.front().name).value_or("");
            playerId_ = answer.players.front().playerId;
            updateUserTitleDisplayName();
            GameServicesNotice notice = GameServicesNotice::platform(std::string(kLoggedIn), false);
            notice.has_data = true;
            notice.playerId = playerId_;
            if (!displayName_.empty()) notice.displayName = displayName_;
            notify(notice);
        });
    });
}

}  // namespace lumenta
