// The platform sign-ins of the phones, through fakes of their services: each flow's notices,
// the display name it saves and sends, and the REST login each platform uses.
#include <gtest/gtest.h>

#include "account_fixture.h"
#include "services/saved_keys.h"

namespace lumenta::testing {
namespace {

using nlohmann::json;

// Sends nothing anywhere: the sign-in is parked in `listener` with its arguments, and a test plays
// the service by calling `listener` itself, as often as it likes. Until init_and_sign_in has run
// the function is empty, which is how a test can tell that the sign-in was started.
class FakeHuawei final : public HuaweiAccountService {
  public:
    void init_and_sign_in(std::function<void(const Answer&)> l, const std::string& p,
                          const std::vector<std::string>& s) override {
        listener = std::move(l);
        param = p;
        scopes = s;
    }
    std::function<void(const Answer&)> listener;
    std::string param;
    std::vector<std::string> scopes;
};

// One listener receives the answers of three different steps, told apart by the `phase` of the
// answer. `steps` keeps the calls in the order they came, so a test can see both that a step was
// taken and that a failed one led to no further call.
class FakeAmazon final : public AmazonLoginService {
  public:
    void init(std::function<void(const Answer&)> l) override {
        listener = std::move(l);
        steps.push_back("init");
    }
    void login() override { steps.push_back("login"); }
    void fetchUserProfile() override { steps.push_back("fetchUserProfile"); }
    std::function<void(const Answer&)> listener;
    std::vector<std::string> steps;
};

// Each request leaves its callback in a field of its own. A field that is still empty means the
// flow has not come that far, so the tests assert on it before calling it; calling an empty
// std::function would throw.
class FakeGameCenter final : public GameCenterService {
  public:
    void init(std::function<void()> on_init) override { init_done = std::move(on_init); }
    void loadLocalPlayer(std::function<void(const Player&)> done) override {
        player_done = std::move(done);
    }
    void requestIdentitySignature(std::function<void(const Signature&)> done) override {
        signature_done = std::move(done);
    }
    std::function<void()> init_done;
    std::function<void(const Player&)> player_done;
    std::function<void(const Signature&)> signature_done;
};

// The callbacks stay here after being called, so one test can answer the same question twice,
// first with a failure and then with a success.
class FakePlayGames final : public PlayGamesService {
  public:
    void init() override { ++inits; }
    void isConnected(std::function<void(bool)> done) override { connected = std::move(done); }
    void loadPlayers(std::function<void(const Players&)> done) override {
        players = std::move(done);
    }
    int inits = 0;
    std::function<void(bool)> connected;
    std::function<void(const Players&)> players;
};

// Gives nothing both when the name was never saved and when the saved value is not text, so a test
// expecting no name accepts either.
std::optional<std::string> saved_name(AccountFixture& f) {
    const auto v = f.saved.getValue(saved_keys::kDisplayName);
    if (!v || !v->is_text()) return std::nullopt;
    return v->text();
}

// Answers the game services' pending logins, so that the name updates may go out.
void answer_logins(AccountFixture& f, std::string_view path) {
    // A start can leave more than one login waiting on the same path, so one answer is not enough.
    // Each round answers the request now pending and pumps, which lets the account take the token
    // in before the next look; the loop ends when the path has nothing pending.
    while (f.pending(path) != RequestId::kNone) {
        f.http.answer_json(f.pending(path), 200, AccountFixture::login_answer("tok-p", "00C1"));
        f.pump();
    }
}

std::vector<std::string> names_sent(AccountFixture& f) {
    std::vector<std::string> out;
    for (const auto& posted : f.http.requests()) {
        // Matched by the end of the address, so the host in front of the path does not matter. The
        // token expected below is the one answer_logins hands out, which proves that the name went
        // out under a finished login.
        if (posted.request.url.ends_with("/Client/UpdateUserTitleDisplayName")) {
            out.push_back(AccountFixture::body_of(posted.request)["DisplayName"]);
            EXPECT_EQ(posted.request.header("X-Authorization"), "tok-p");
        }
    }
    return out;
}

TEST(PlatformSignIn, EachPlatformLogsInWithItsOwnDeviceLogin) {
    struct Case {
        const char* subtype;
        const char* path;
        json body;
    };
    // The bodies are compared as whole JSON values, so a field too many fails a case just as a
    // missing or changed one does.
    const std::vector<Case> cases = {
        {"google",
         "/Client/LoginWithAndroidDeviceID",
         {{"AndroidDeviceId", "device-1"},
          {"TitleId", "4C554D"},
          {"OS", 33},
          {"CreateAccount", true}}},
        {"huawei",
         "/Client/LoginWithAndroidDeviceID",
         {{"AndroidDeviceId", "device-1"},
          {"TitleId", "4C554D"},
          {"OS", 33},
          {"CreateAccount", true}}},
        {"amazon",
         "/Client/LoginWithAndroidDeviceID",
         {{"AndroidDeviceId", "device-1"},
          {"TitleId", "4C554D"},
          {"OS", 33},
          {"CreateAccount", true}}},
        {"ios",
         "/Client/LoginWithIOSDeviceID",
         {{"DeviceId", "device-1"}, {"TitleId", "4C554D"}, {"CreateAccount", true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subtype);
        // A fresh fixture for each subtype, so requests left pending by one case cannot be counted
        // in the next.
        AccountFixture f(c.subtype);
        f.start();
        const RequestId login = f.pending(c.path);
        // Checked with ASSERT because the next line dereferences the request of this id.
        ASSERT_NE(login, RequestId::kNone);
        EXPECT_EQ(AccountFixture::body_of(*f.http.request(login)), c.body);
    }
    // "aptoide", "samsung", "other" and "simulator" use the install's id.
    for (const char* subtype : {"aptoide", "samsung", "simulator"}) {
        AccountFixture f(subtype);
        f.start();
        EXPECT_EQ(f.count_pending("/Client/LoginWithCustomID"), 2U) << subtype;
    }
}

TEST(PlatformSignIn, GooglePlayGamesNamesThePlayerWhenConnected) {
    FakePlayGames games;
    // The fake is declared before the fixture that gets its address, and so is destroyed after it.
    // The other tests here keep the same order.
    AccountFixture f("google", PlatformSignIns{.play_games = &games});
    f.start();
    EXPECT_EQ(games.inits, 1);
    ASSERT_TRUE(games.connected);
    games.connected(false);
    EXPECT_FALSE(games.players) << "not connected: nothing follows";

    games.connected(true);
    ASSERT_TRUE(games.players);
    games.players({.isError = true, .players = {}, .message = "no"});
    EXPECT_FALSE(saved_name(f)) << "a failure names nobody";
    // The first player of the list gives both the saved name and the player id.
    games.players({.isError = false, .players = {{"Gina", "g-7"}}, .message = {}});
    EXPECT_EQ(saved_name(f), "Gina");
    EXPECT_EQ(f.account->gameServices()->playerId(), "g-7");
    // The name came while the login was still unanswered. It could be saved at once, but sending
    // it needs the session token, so the update is expected only after this line.
    answer_logins(f, "/Client/LoginWithAndroidDeviceID");
    EXPECT_EQ(names_sent(f), (std::vector<std::string>{"Gina"}))
        << "sent once a login gave a token; the game's own name is not sent on top";
}

TEST(PlatformSignIn, HuaweiDecodesItsAnswer) {
    FakeHuawei huawei;
    AccountFixture f("huawei", PlatformSignIns{.huawei = &huawei});
    f.start();
    ASSERT_TRUE(huawei.listener);
    EXPECT_EQ(huawei.param, "DEFAULT_AUTH_REQUEST_PARAM_GAME");
    EXPECT_EQ(huawei.scopes, (std::vector<std::string>{"setProfile", "setId"}));
    // Here the logins are answered before the player is known, the reverse of the Play Games test,
    // so the name can be sent as soon as the service gives it.
    answer_logins(f, "/Client/LoginWithAndroidDeviceID");
    // Four ways for a successful answer to carry unusable data: no text, text that is not JSON,
    // JSON that is not an object, and an object whose name holds a byte that is never valid in
    // UTF-8.
    for (const char* bad : {"", "not json", "[1]", "{\"getDisplayName\":\"\xff\"}"}) {
        huawei.listener({.isError = false, .data = bad, .message = {}});
    }
    huawei.listener({.isError = true, .data = {}, .message = "cancelled"});
    EXPECT_FALSE(saved_name(f)) << "failures and bad data name nobody";
    huawei.listener({.isError = false,
                     .data = R"({"getUnionId":"u-1","getDisplayName":"Hana"})",
                     .message = {}});
    EXPECT_EQ(saved_name(f), "Hana");
    EXPECT_EQ(f.account->gameServices()->playerId(), "u-1");
    // Looks at the last name sent and leaves open whether another went out before it.
    EXPECT_EQ(names_sent(f).back(), "Hana");
}

TEST(PlatformSignIn, AmazonGoesStepByStep) {
    FakeAmazon amazon;
    AccountFixture f("amazon", PlatformSignIns{.amazon = &amazon});
    f.start();
    answer_logins(f, "/Client/LoginWithAndroidDeviceID");
    // Each success leads to the next call: the answer to "init" brings the login, and the answer
    // to "login" brings the request for the profile.
    amazon.listener(
        {.phase = "init", .isError = false, .message = {}, .userName = {}, .email = {}});
    amazon.listener(
        {.phase = "login", .isError = true, .message = "denied", .userName = {}, .email = {}});
    EXPECT_EQ(amazon.steps, (std::vector<std::string>{"init", "login"})) << "a failed step ends it";
    // The same listener is answered again after the failure, and the flow picks up from the login
    // without a second "init".
    amazon.listener(
        {.phase = "login", .isError = false, .message = {}, .userName = {}, .email = {}});
    amazon.listener({.phase = "fetchUserProfile",
                     .isError = false,
                     .message = {},
                     .userName = "Ama",
                     .email = "ama@example.org"});
    EXPECT_EQ(amazon.steps, (std::vector<std::string>{"init", "login", "fetchUserProfile"}));
    EXPECT_EQ(saved_name(f), "Ama");
    EXPECT_EQ(f.account->gameServices()->email(), "ama@example.org");
    EXPECT_EQ(names_sent(f).back(), "Ama");
}

TEST(PlatformSignIn, GameCenterSendsTheNameAgainWithTheSignature) {
    FakeGameCenter center;
    AccountFixture f("ios", PlatformSignIns{.game_center = &center});
    f.start();
    answer_logins(f, "/Client/LoginWithIOSDeviceID");
    ASSERT_TRUE(center.init_done);
    // From here each callback leads to the next: init asks for the local player, the player's
    // answer sends the name and asks for the signature, and the signature ends the sign-in.
    center.init_done();
    ASSERT_TRUE(center.player_done);
    center.player_done({"G:1", "Gabe"});
    EXPECT_EQ(names_sent(f), (std::vector<std::string>{"Gabe"}));
    EXPECT_FALSE(saved_name(f)) << "saved with the loggedIn notice";
    ASSERT_TRUE(center.signature_done);
    // The fields are empty on purpose of the test's scope: an answer without an error is enough to
    // finish the sign-in, which sends the name a second time and saves it.
    center.signature_done(
        {.isError = false, .publicKeyUrl = {}, .signature = {}, .salt = {}, .timestamp = {}});
    EXPECT_EQ(names_sent(f), (std::vector<std::string>{"Gabe", "Gabe"}));
    EXPECT_EQ(saved_name(f), "Gabe");
    EXPECT_EQ(f.account->gameServices()->playerId(), "G:1");
}

}  // namespace
}  // namespace lumenta::testing
