/*
 * Runs the game's server on loopback and plays other players against it over plain HTTP. Each
 * seeding or reading call signs in first to get a token, then sends its requests with that token
 * in a header. No session is kept between calls: the custom id alone ties them to the same player.
 */
#include "leaderboard/leaderboard_fixtures.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include "protocol/backend_calls.h"
#include "server/server.h"

namespace lumenta::testing {

namespace calls = backend_calls;
using nlohmann::json;

namespace {

// Starts from the shared test settings and clears both limits, since all seeded players come from
// one address and may post in quick succession. The short refresh lets a board read soon after a
// post show the new ranks.
server::ServerSettings board_settings() {
    server::ServerSettings settings = LoopbackServer::test_settings();
    settings.per_address_limit = {};
    settings.per_player_limit = {};
    settings.threads = 4;
    settings.leaderboard_refresh_ms = 1;
    return settings;
}

}  // namespace

LeaderboardServer::LeaderboardServer(const std::filesystem::path& dir)
    : server_(dir, board_settings()) {}

LeaderboardServer::~LeaderboardServer() = default;

std::string LeaderboardServer::endpoint() const {
    return server_.endpoint();
}

json LeaderboardServer::post(const std::string& path, const json& body, const std::string& token) {
    // A new client for each call, so no connection or header carries over from one player to the
    // next.
    httplib::Client client("127.0.0.1", server_.server().port());
    client.set_connection_timeout(5);
    client.set_read_timeout(5);
    httplib::Headers headers;
    // Signing in passes an empty token, as there is none yet, and goes out without the header.
    if (!token.empty()) headers.emplace(std::string(calls::kTokenHeader), token);
    const auto answer = client.Post(path, headers, body.dump(), "application/json");
    // No answer gives a null value, and a body that is not JSON gives a discarded one instead of
    // throwing. The HTTP status is not looked at.
    if (!answer) return json();
    return json::parse(answer->body, nullptr, false);
}

std::string LeaderboardServer::token_of(const std::string& custom_id) {
    const json login =
        post(std::string(calls::kLoginWithCustomId),
             {{"CustomId", custom_id}, {"TitleId", "4C554D"}, {"CreateAccount", true}}, "");
    // Null and discarded values are not objects, so they end here. An empty token tells the caller
    // that the sign-in failed.
    if (!login.is_object() || !login.contains("data")) return "";
    return login["data"]["EntityToken"].value("EntityToken", "");
}

bool LeaderboardServer::seed(const std::string& custom_id, const std::string& name, int score,
                             const std::string& leaderboard) {
    const std::string token = token_of(custom_id);
    // Without a token nothing is named or posted.
    if (token.empty()) return false;
    const json named = post(std::string(calls::kUpdateDisplayName), {{"DisplayName", name}}, token);
    const json scored =
        post(std::string(calls::kExecuteCloudScript),
             calls::cloud_script_body(calls::kUpdateScore,
                                      {{"leaderboard", leaderboard}, {"score", score}}),
             token);
    return named.value("code", 0) == 200 && scored.value("code", 0) == 200;
}

json LeaderboardServer::board(const std::string& custom_id, const std::string& leaderboard) {
    const std::string token = token_of(custom_id);
    const json answer = post(std::string(calls::kGetLeaderboardAroundPlayer),
                             {{"StatisticName", leaderboard}, {"MaxResultsCount", 100}}, token);
    // An answer without data reads as an empty board, so a caller cannot tell it from a board with
    // no entries.
    if (!answer.is_object() || !answer.contains("data")) return json::array();
    return answer["data"]["Leaderboard"];
}

}  // namespace lumenta::testing
