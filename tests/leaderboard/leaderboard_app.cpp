/*
 * Drives the whole app without a window or a real backend, so that leaderboard tests decide what
 * each request gets back. Construction starts the app, answers its logins with a made-up account
 * and waits for the menu; opening then taps through to the leaderboard scene. From there a test
 * answers pending requests one at a time, with lists made by the entry builders or with a raw
 * body, and reads the result from the scene's node tree. Answering needs a leaderboard request
 * already out, so the scene has to be opened first.
 */
#include "leaderboard/leaderboard_app.h"

#include <gtest/gtest.h>

#include "protocol/backend_calls.h"

namespace lumenta::testing {

using nlohmann::json;

namespace {

// The token is built from the id, so player 00A1 gets "tok-00A1". The inventory is present but
// empty.
json login_answer(const std::string& id) {
    return {{"code", 200},
            {"status", "OK"},
            {"data",
             {{"EntityToken",
               {{"EntityToken", "tok-" + id}, {"TokenExpiration", "2030-01-01T00:00:00Z"}}},
              {"OlvarId", id},
              {"NewlyCreated", false},
              {"InfoResultPayload", {{"UserInventory", json::array()}}}}}};
}

// The length check comes first because the unsigned subtraction would wrap for a text shorter than
// the ending, and compare would then throw.
bool ends_with(const std::string& text, std::string_view end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Visits a node before its children, and children in list order; the text and node searches below
// take their order from this. The kind check is what makes the cast to Group valid.
void walk(const Node& node, const std::function<void(const Node&)>& visit) {
    visit(node);
    if (node.kind() != NodeKind::kGroup) return;
    for (const auto& child : static_cast<const Group&>(node).children()) walk(*child, visit);
}

}  // namespace

// Static because it runs while the harness member is still being constructed from its result.
AppSetup LeaderboardApp::app_setup(const Setup& setup) {
    AppSetup s;
    s.pixel_width = setup.pixel_width;
    s.pixel_height = setup.pixel_height;
    s.fake_http = true;
    s.settings = {"backendEndpoint=https://backend.invalid"};
    s.saved = {{"darkMode", setup.dark ? 1 : 0}, {"autoDarkMode", 0}};
    return s;
}

LeaderboardApp::LeaderboardApp(Setup setup) : h_(app_setup(setup)) {
    h_.start();
    h_.run("wait 50");
    // Both roads log in: the client and the game-service module.
    for (int round = 0; round < 3; ++round) {
        // Requests are looked up afresh in each of the three rounds, so a login sent only after an
        // earlier wait is answered as well. Requests that are not logins stay pending.
        for (const RequestId id : http().pending()) {
            const std::string& url = http().request(id)->url;
            if (url.find("/Client/Login") != std::string::npos) {
                http().answer_json(id, 200, login_answer(kPlayerId));
            }
        }
        h_.run("wait 50");
    }
    h_.run("wait 2500");
    // A constructor cannot use a fatal assertion, so a wrong scene is recorded as a failure and
    // construction goes on.
    EXPECT_EQ(h_.dump()["scene"], "menu");
}

void LeaderboardApp::open() {
    h_.tap("cup", 800);
    EXPECT_EQ(h_.dump()["scene"], "eventLeaderboard");
}

std::vector<RequestId> LeaderboardApp::leaderboard_requests() const {
    std::vector<RequestId> out;
    // The harness hands out its client only through a non-const method; nothing is changed through
    // it here.
    FakeHttpClient* http = const_cast<AppHarness&>(h_).http();
    if (http == nullptr) return out;
    for (const RequestId id : http->pending()) {
        if (ends_with(http->request(id)->url, backend_calls::kGetLeaderboardAroundPlayer)) {
            out.push_back(id);
        }
    }
    return out;
}

void LeaderboardApp::answer(const json& entries) {
    answer_raw(200,
               json{{"code", 200}, {"status", "OK"}, {"data", {{"Leaderboard", entries}}}}.dump());
}

void LeaderboardApp::answer_raw(int status, std::string body) {
    const auto pending = leaderboard_requests();
    // A fatal failure leaves only this function; the calling test runs on unless it checks for it.
    ASSERT_FALSE(pending.empty()) << "no leaderboard request out";
    http().answer(pending.front(), status, std::move(body));
    h_.run("wait 40");
}

// The pointers refer to nodes owned by the scene, so they must not be kept once it rebuilds or
// drops them. A missing scene or view gives an empty list.
std::vector<const Text*> LeaderboardApp::texts(const std::string& id) {
    std::vector<const Text*> out;
    Scene* scene = h_.engine().scenes().scene("eventLeaderboard");
    if (scene == nullptr || scene->view() == nullptr) return out;
    walk(*scene->view(), [&](const Node& n) {
        if (n.kind() == NodeKind::kText && n.id == id) out.push_back(static_cast<const Text*>(&n));
    });
    return out;
}

const Node* LeaderboardApp::find(const std::string& id) {
    const Node* found = nullptr;
    Scene* scene = h_.engine().scenes().scene("eventLeaderboard");
    if (scene == nullptr || scene->view() == nullptr) return nullptr;
    walk(*scene->view(), [&](const Node& n) {
        // The walk cannot stop early, so this keeps the first match and ignores later nodes with
        // the same id.
        if (found == nullptr && n.id == id) found = &n;
    });
    return found;
}

json LeaderboardApp::entry(std::optional<int> position, std::optional<std::string> name,
                           std::optional<int> score, std::string player_id) {
    json e = {{"Profile", {{"PlayerId", std::move(player_id)}}}};
    // A value that is not given leaves its key out altogether, rather than setting it to null.
    if (position) e["Position"] = *position;
    if (name) e["DisplayName"] = *name;
    if (score) e["StatValue"] = *score;
    return e;
}

json LeaderboardApp::entries(int n, std::optional<int> own) {
    static const char* const kNames[] = {"Aurora", "Basil",  "Cyra", "Dorian", "Elsa",
                                         "Fenna",  "Gideon", "Hana", "Ivo",    "Juno"};
    json list = json::array();
    for (int i = 0; i < n; ++i) {
        // An own index outside 0 to n - 1 matches no entry, just like none at all.
        const bool mine = own && *own == i;
        std::string name =
            mine ? "Biscuit650" : std::string(kNames[i % 10]) + std::to_string(i + 1);
        // Positions count from 0 and scores fall by 37 a place. Entry 11, when not the player's,
        // is "Basil12" with 4593 points and id "P111".
        list.push_back(entry(i, std::move(name), 5000 - 37 * i,
                             mine ? kPlayerId : "P" + std::to_string(100 + i)));
    }
    return list;
}

}  // namespace lumenta::testing
