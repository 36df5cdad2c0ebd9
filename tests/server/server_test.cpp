// The backend over HTTP on loopback, once per store of all_store_factories().
#include "server/server.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server/store_suite.h"
#include "server/tokens.h"

namespace lumenta::server::testing {
namespace {

using nlohmann::json;

// Times in these tests are whole microseconds, so the fake clock moves in multiples of this
// constant: `3600 * kSecond` is one hour.
constexpr Micros kSecond = 1'000'000;
// test_settings() sets no title, so this has to be one the server accepts with default settings.
// The raw JSON bodies in the malformed-request test spell the same value out by hand, so a change
// here must be made there too.
constexpr const char* kTitle = "4C554D";

// A status of 0 means that no HTTP answer came; `body` then holds httplib's error text as a JSON
// string. With an answer, `body` is the parsed JSON, or a discarded value when the text is not
// JSON.
struct Answer {
    int status = 0;
    json body;
};

// The settings that the tests start from; a test that needs others changes a copy and calls
// start() again. Several expectations below are worked out from these numbers, so changing one
// here means changing them as well.
ServerSettings test_settings() {
    ServerSettings s;
    s.definitions_folder = std::string(LUMENTA_SERVER_TEST_DIR) + "/fixtures/definitions";
    // Without a country database a login answers "NA" on whatever machine the tests run; the
    // country test sets a path of its own.
    s.geoip_database.clear();
    s.geoip_database_v6.clear();
    // An empty limit must let everything through: one test sends 50 calls at once for one player
    // from one address and counts no answer but 200 and 400.
    s.per_address_limit = {};
    s.per_player_limit = {};
    s.daily_grant.reset();
    // Order and counts matter here. Tests take `UserInventory[0]` to be "reveal" with 20 uses, and
    // the login test expects exactly these three items in this order.
    s.new_account_grants = {{"reveal", 20}, {"wc_background", 1}, {"none_background", 1}};
    // The bound is inclusive: the score test sends 100000 and expects 200, then 100001 and expects
    // 400.
    s.max_score = 100000;
    s.token_lifetime_seconds = 3600;
    s.leaderboard_refresh_ms = 1;
    return s;
}

// A store that passes every call to a real one, except renames, which a test can make fail
// with a status of its choosing or hold until it lets them go.
class ControlledStore : public Store {
  public:
    explicit ControlledStore(std::unique_ptr<Store> real) : real_(std::move(real)) {}
    // Counts the calls to find_token, found or not. It is atomic because the server's request
    // threads raise it while the test thread reads it.
    std::atomic<int> token_lookups{0};

    // Sets the status that renames answer with, or clears it with nullopt. set_display_name()
    // reads it after the hold, so a rename that is already waiting also gets the value in force
    // when it is let go.
    void fail_renames(std::optional<Status> failure) {
        std::lock_guard lock(mutex_);
        rename_failure_ = std::move(failure);
    }
    // Letting go has to wake every waiter: held renames and wait_for_held_rename() sleep on the
    // same condition variable, and waking just one could pick the wrong one.
    void hold_renames(bool hold) {
        std::lock_guard lock(mutex_);
        hold_ = hold;
        changed_.notify_all();
    }
    // True once a rename waits at the hold (30 s at most).
    bool wait_for_held_rename() {
        // The predicate is checked before sleeping, so a rename that arrived earlier is not
        // missed. `held_` also rises briefly for renames that pass straight through, so the answer
        // means "held" only after hold_renames(true). False means that the 30 s ran out.
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(30), [&] { return held_ > 0; });
    }

    Status schema_version(int& out) override { return real_->schema_version(out); }
    Status login(LoginKind kind, std::string_view login_id, bool create,
                 const std::vector<Grant>& grants, Micros now, LoginResult& out) override {
        return real_->login(kind, login_id, create, grants, now, out);
    }
    Status find_account(PlayerId player, Account& out) override {
        return real_->find_account(player, out);
    }
    Status list_accounts(PlayerId after_id, std::size_t limit, std::vector<Account>& out) override {
        return real_->list_accounts(after_id, limit, out);
    }
    // The one call that does not go straight through. It announces itself, waits while the hold is
    // on, then either answers with the chosen failure, leaving the real store untouched, or passes
    // the rename on.
    Status set_display_name(PlayerId player, std::string_view name) override {
        {
            // The inner block gives the mutex back before the real store is called, so a slow
            // rename there does not block hold_renames() or fail_renames().
            std::unique_lock lock(mutex_);
            // The mutex stays locked from this increment until the wait below releases it. A test
            // that sees `held_ > 0` while the hold is on therefore knows that the rename is really
            // parked, not merely on its way.
            ++held_;
            changed_.notify_all();
            changed_.wait(lock, [&] { return !hold_; });
            --held_;
            if (rename_failure_) return *rename_failure_;
        }
        return real_->set_display_name(player, name);
    }
    Status put_token(std::string_view token_hash, PlayerId player, Micros expires_at) override {
        return real_->put_token(token_hash, player, expires_at);
    }
    Status find_token(std::string_view token_hash, Micros now, PlayerId& player,
                      Micros& expires_at) override {
        // Counted before the real lookup, so that a token nobody knows counts as well; the cache
        // test relies on this to show that unknown tokens are looked up each time.
        ++token_lookups;
        return real_->find_token(token_hash, now, player, expires_at);
    }
    Status delete_expired_tokens(Micros now, std::int64_t& removed) override {
        return real_->delete_expired_tokens(now, removed);
    }
    Status list_items(PlayerId player, std::vector<InventoryItem>& out) override {
        return real_->list_items(player, out);
    }
    Status grant_item(PlayerId player, std::string_view name, std::int64_t count,
                      InventoryItem& out) override {
        return real_->grant_item(player, name, count, out);
    }
    Status consume_item(PlayerId player, ItemInstanceId item, std::int64_t count,
                        ConsumeResult& out) override {
        return real_->consume_item(player, item, count, out);
    }
    Status claim_daily_grant(PlayerId player, std::int64_t day, std::string_view name,
                             std::int64_t count, bool& granted) override {
        return real_->claim_daily_grant(player, day, name, count, granted);
    }
    Status submit_score(PlayerId player, std::string_view statistic, std::int64_t value, Micros now,
                        ScoreUpdate& out) override {
        return real_->submit_score(player, statistic, value, now, out);
    }
    Status find_score(PlayerId player, std::string_view statistic, Score& out) override {
        return real_->find_score(player, statistic, out);
    }
    Status top_scores(std::string_view statistic, std::size_t count,
                      std::vector<RankedScore>& out) override {
        return real_->top_scores(statistic, count, out);
    }
    Status changes_since(std::int64_t after, std::size_t limit, ChangeBatch& out) override {
        return real_->changes_since(after, limit, out);
    }
    Status add_support_request(const SupportRequest& request, std::int64_t& id) override {
        return real_->add_support_request(request, id);
    }
    Status list_support_requests(Micros since, std::vector<SupportRequest>& out) override {
        return real_->list_support_requests(since, out);
    }
    Status add_crash_report(const CrashReport& report, std::int64_t& id) override {
        return real_->add_crash_report(report, id);
    }
    Status list_crash_reports(Micros since, std::vector<CrashReport>& out) override {
        return real_->list_crash_reports(since, out);
    }

  private:
    std::unique_ptr<Store> real_;
    // Guards `rename_failure_`, `hold_` and `held_`, which the test thread and the server's
    // request threads share. `token_lookups` is atomic and needs no lock.
    std::mutex mutex_;
    // Serves two conditions: "the hold is off", for waiting renames, and "a rename has arrived",
    // for the test. That is why every notification is a notify_all().
    std::condition_variable changed_;
    std::optional<Status> rename_failure_;
    bool hold_ = false;
    int held_ = 0;
};

// Runs a server inside the test process on loopback, with a database of its own for each test and
// a clock that the test moves by hand. Requests go over real HTTP through post_raw(), which the
// other helpers build on. `store_` lets a test reach behind the server to count token lookups or
// disturb renames.
class ServerTest : public ::testing::TestWithParam<StoreFactory> {
  protected:
    void SetUp() override { start(test_settings()); }

    // Starts the server, or restarts it with other settings. A restart keeps the database and the
    // clock but gets a new ControlledStore, so the lookup count, the hold and the chosen failure
    // begin afresh. The port may change too, so a client made before a restart must not be used
    // after it.
    void start(ServerSettings settings) {
        // The old server goes first, and the store it owns with it, so that two servers of one
        // test never have the database open together. From here until the assignment below
        // `store_` points to nothing valid.
        server_.reset();
        // The database is made once per test. A second start() opens the same one, which is how
        // the leaderboard test checks that a board survives a restart.
        if (url_.empty()) url_ = GetParam().new_database_url();
        std::unique_ptr<Store> real;
        ASSERT_TRUE(open_store(url_, real).ok());
        auto store = std::make_unique<ControlledStore>(std::move(real));
        // The pointer is taken before the store is moved into the server; after the move `store`
        // is empty and the server is the owner.
        store_ = store.get();
        ListenOptions listen;
        // The server reads the time through this lambda, so token expiry and score times follow
        // `now_`. It captures the fixture, which must therefore outlive the server.
        const Status s = Server::start(listen, std::move(store), std::move(settings), server_,
                                       [this] { return now_.load(); });
        ASSERT_TRUE(s.ok()) << s.message();
    }

    // Sends the bytes of `body` exactly as given, so that a test can send broken JSON or invalid
    // UTF-8. A missing token leaves the header out altogether, which differs from sending an empty
    // one.
    Answer post_raw(const std::string& path, const std::string& body,
                    const std::optional<std::string>& token = std::nullopt,
                    httplib::Headers headers = {}) {
        // Each call has its own client and connection, so threads can call this at the same time
        // without sharing an httplib client.
        httplib::Client client("127.0.0.1", server_->port());
        client.set_read_timeout(20);
        if (token) headers.emplace("X-Authorization", *token);
        auto res = client.Post(path.c_str(), headers, body, "application/json");
        Answer a;
        if (!res) {
            a.body = httplib::to_string(res.error());
            return a;
        }
        a.status = res->status;
        // With exceptions turned off, an answer that is not JSON becomes a discarded value instead
        // of throwing out of the helper, possibly on a thread of the test.
        a.body = json::parse(res->body, nullptr, false);
        return a;
    }

    // For bodies that are valid JSON. dump() throws on strings that are not valid UTF-8, so tests
    // of such bytes must go through post_raw().
    Answer post(const std::string& path, const json& body,
                const std::optional<std::string>& token = std::nullopt) {
        return post_raw(path, body.dump(), token);
    }

    // What a login gave: the token to send, the public id as text, and the whole `data` object for
    // tests that look at the inventory, the expiry or the country.
    struct Player {
        std::string token;
        std::string id;
        json data;
    };

    // Any status but 200 is recorded as a failure without ending the test, and the returned player
    // is empty. Calling it again with the same id gives a new token for the same account.
    Player login(const std::string& custom_id, bool create = true) {
        const Answer a =
            post("/Client/LoginWithCustomID",
                 {{"CustomId", custom_id}, {"TitleId", kTitle}, {"CreateAccount", create}});
        EXPECT_EQ(a.status, 200) << a.body.dump();
        Player p;
        if (a.status != 200) return p;
        p.data = a.body["data"];
        p.token = p.data["EntityToken"]["EntityToken"].get<std::string>();
        p.id = p.data["OlvarId"].get<std::string>();
        return p;
    }

    // Wraps `args` as `FunctionParameter.value1`, where the server looks for a function's
    // arguments. The other two fields are there as the server accepts them; the malformed-request
    // test shows that a number in `GeneratePlayStreamEvent` is refused.
    Answer cloud(const Player& p, const std::string& function, const json& args) {
        return post("/Client/ExecuteCloudScript",
                    {{"FunctionName", function},
                     {"FunctionParameter", {{"value1", args}}},
                     {"RevisionSelection", "Live"},
                     {"GeneratePlayStreamEvent", false}},
                    p.token);
    }

    // Asks for a window of `count` rows around the player who asks. `CharacterId` must be the
    // token's own player, since the server answers 403 for another, so a test of that case builds
    // its request by hand.
    Answer board(const Player& p, int count, const std::string& statistic = "defaultLeaderboard") {
        return post(
            "/Client/GetLeaderboardAroundPlayer",
            {{"StatisticName", statistic}, {"MaxResultsCount", count}, {"CharacterId", p.id}},
            p.token);
    }

    // The player ids of a leaderboard answer, in order, with their positions checked.
    static std::vector<std::string> ids_of(const Answer& a) {
        std::vector<std::string> ids;
        const json& list = a.body["data"]["Leaderboard"];
        for (std::size_t i = 0; i < list.size(); ++i) {
            ids.push_back(list[i]["Profile"]["PlayerId"].get<std::string>());
            // The first row has no row before it to compare with, and a window may start anywhere.
            // Tests that care where it starts check `Position` themselves.
            if (i > 0) {
                EXPECT_EQ(list[i]["Position"].get<int>(), list[i - 1]["Position"].get<int>() + 1);
            }
        }
        return ids;
    }

    // Begins at 2023-11-14T22:13:20Z and moves only when a test adds to it, so expiries can be hit
    // to the microsecond. Atomic because the server's threads read it while the test changes it.
    std::atomic<Micros> now_{1'700'000'000LL * kSecond};
    std::string url_;
    ControlledStore* store_ = nullptr;  // owned by server_
    // Declared last so that it is destroyed first: members go in reverse order, and the server's
    // clock still reads `now_` while the server shuts down.
    std::unique_ptr<Server> server_;
};

// Follows one account through two logins, then shows that the kind of login is part of an
// account's identity and that an unknown id without `CreateAccount` is a 404, not a new account.
TEST_P(ServerTest, LoginCreatesThenFindsTheAccountAndGrantsTheCatalogueOnce) {
    const Player first = login("device-A");
    EXPECT_TRUE(first.data["NewlyCreated"].get<bool>());
    EXPECT_EQ(first.token.size(), 64u);
    // The clock starts at 22:13:20Z and the lifetime is 3600 s, which gives 23:13:20Z on the same
    // day.
    EXPECT_EQ(first.data["EntityToken"]["TokenExpiration"], "2023-11-14T23:13:20Z");
    EXPECT_EQ(first.data["InfoResultPayload"]["location"]["country"], "NA");
    const json& items = first.data["InfoResultPayload"]["UserInventory"];
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]["DisplayName"], "reveal");
    EXPECT_EQ(items[0]["RemainingUses"], 20);
    EXPECT_EQ(items[1]["DisplayName"], "wc_background");
    EXPECT_EQ(items[2]["DisplayName"], "none_background");
    EXPECT_TRUE(items[0]["ItemInstanceId"].is_string());

    // A second login finds the same account, grants nothing more, and gives a new token that
    // works (the game keeps the later one).
    const Player second = login("device-A");
    EXPECT_FALSE(second.data["NewlyCreated"].get<bool>());
    EXPECT_EQ(second.id, first.id);
    EXPECT_NE(second.token, first.token);
    // The whole list is compared, instance ids and remaining uses included, so a second grant
    // would show either as an extra item or as a count above 20.
    EXPECT_EQ(second.data["InfoResultPayload"]["UserInventory"], items);
    const Answer inventory = post("/Client/GetUserInventory", json::object(), second.token);
    EXPECT_EQ(inventory.status, 200);
    EXPECT_EQ(inventory.body["code"], 200);
    EXPECT_EQ(inventory.body["status"], "OK");
    EXPECT_EQ(inventory.body["data"]["Inventory"], items);

    // The other login kinds are accounts of their own; without CreateAccount none is made.
    const Answer ios =
        post("/Client/LoginWithIOSDeviceID",
             {{"DeviceId", "device-A"}, {"TitleId", kTitle}, {"CreateAccount", true}});
    ASSERT_EQ(ios.status, 200);
    // The same text "device-A" under another kind of login must lead to another player; looking
    // accounts up by the text alone would join the two.
    EXPECT_NE(ios.body["data"]["OlvarId"], first.id);
    const Answer android = post(
        "/Client/LoginWithAndroidDeviceID",
        {{"AndroidDeviceId", "a-1"}, {"TitleId", kTitle}, {"OS", 33}, {"CreateAccount", true}});
    EXPECT_EQ(android.status, 200);
    const Answer unknown =
        post("/Client/LoginWithCustomID",
             {{"CustomId", "nobody"}, {"TitleId", kTitle}, {"CreateAccount", false}});
    EXPECT_EQ(unknown.status, 404);
    const Answer wrong_title =
        post("/Client/LoginWithCustomID",
             {{"CustomId", "device-A"}, {"TitleId", "FFFF"}, {"CreateAccount", true}});
    EXPECT_EQ(wrong_title.status, 400);
    EXPECT_NE(wrong_title.body["errorMessage"].get<std::string>().find("TitleId"),
              std::string::npos);
}

// A token that is absent, unknown or expired gets the same 401. The unknown one has 64 characters,
// the length of a real token, so it is not refused for its length.
TEST_P(ServerTest, TokensExpireAndUnknownTokensAreRefused) {
    const Player p = login("expiring");
    EXPECT_EQ(post("/Client/GetUserInventory", json::object(), p.token).status, 200);
    EXPECT_EQ(post("/Client/GetUserInventory", json::object()).status, 401);
    EXPECT_EQ(post("/Client/GetUserInventory", json::object(), std::string(64, 'a')).status, 401);
    // Moves the clock exactly to the expiry. The token must already be refused there, so it is
    // valid only while the time is below its expiry.
    now_ += 3600 * kSecond;
    const Answer expired = post("/Client/GetUserInventory", json::object(), p.token);
    EXPECT_EQ(expired.status, 401);
    EXPECT_EQ(expired.body["code"], 401);
    EXPECT_TRUE(expired.body.contains("errorMessage"));
}

// Authenticated calls find their token in memory: the store is asked once for a token that
// another server process handed out, never for one of this process, and a cached token still
// ends at its expiry.
TEST_P(ServerTest, TokensAreCachedUntilTheirExpiry) {
    const Player p = login("cached");
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(post("/Client/GetUserInventory", json::object(), p.token).status, 200);
    }
    // The login that made the token also put it in memory, so five calls with it never reached
    // find_token().
    EXPECT_EQ(store_->token_lookups.load(), 0);

    // A token written by another process on the same database.
    const std::string other = std::string(63, '7') + "1";
    // The store knows players by their internal number and tokens by their hash. The public id is
    // turned back into the number here, and the hash is what gets written, while the client goes
    // on sending the plain token.
    const PlayerId player = *Backend::parse_public_id(p.id);
    ASSERT_TRUE(server_->store().put_token(tokens::hash(other), player, now_ + 60 * kSecond).ok());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(post("/Client/GetUserInventory", json::object(), other).status, 200);
    }
    // The first of the three calls asked the store; the other two were answered from memory.
    EXPECT_EQ(store_->token_lookups.load(), 1);
    // Unknown tokens are not cached: each is looked up, and refused.
    EXPECT_EQ(post("/Client/GetUserInventory", json::object(), std::string(64, 'e')).status, 401);
    EXPECT_EQ(post("/Client/GetUserInventory", json::object(), std::string(64, 'e')).status, 401);
    // One lookup from before plus one for each of the two refused calls makes three. Were refusals
    // remembered, this would stay at two.
    EXPECT_EQ(store_->token_lookups.load(), 3);

    // At +60 s the other token reaches its own expiry and must fail although it is in memory,
    // while the login's token, good for 3600 s, still works. The next step brings the clock to
    // +3660 s, past that one too.
    now_ += 60 * kSecond;
    EXPECT_EQ(post("/Client/GetUserInventory", json::object(), other).status, 401);
    EXPECT_EQ(post("/Client/GetUserInventory", json::object(), p.token).status, 200);
    now_ += 3600 * kSecond;
    EXPECT_EQ(post("/Client/GetUserInventory", json::object(), p.token).status, 401);
}

// Bob tries to use Alice's item, read her place on the board and rename himself with his own
// token; the later checks show that only his own account changed.
TEST_P(ServerTest, ATokenActsForItsOwnPlayerOnly) {
    const Player a = login("alice");
    const Player b = login("bob");
    const std::string a_item = a.data["InfoResultPayload"]["UserInventory"][0]["ItemInstanceId"];

    const Answer consume =
        post("/Client/ConsumeItem", {{"ItemInstanceId", a_item}, {"ConsumeCount", 1}}, b.token);
    // Another player's item answers 404, as an id that does not exist does in the
    // malformed-request test, not 403.
    EXPECT_EQ(consume.status, 404);
    const Answer read = post("/Client/GetUserInventory", json::object(), b.token);
    for (const auto& item : read.body["data"]["Inventory"])
        EXPECT_NE(item["ItemInstanceId"], a_item);
    EXPECT_EQ(
        post("/Client/UpdateUserTitleDisplayName", {{"DisplayName", "Bobby"}}, b.token).status,
        200);
    const Answer a_board = post(
        "/Client/GetLeaderboardAroundPlayer",
        {{"StatisticName", "defaultLeaderboard"}, {"MaxResultsCount", 5}, {"CharacterId", a.id}},
        b.token);
    EXPECT_EQ(a_board.status, 403);

    // Alice's item and name are as they were.
    const Answer mine = post("/Client/GetUserInventory", json::object(), a.token);
    // Still the full 20 granted at login, so Bob's refused call took nothing from her item.
    EXPECT_EQ(mine.body["data"]["Inventory"][0]["RemainingUses"], 20);
    EXPECT_EQ(
        cloud(a, "updateScore2", {{"leaderboard", "defaultLeaderboard"}, {"score", 10}}).status,
        200);
    EXPECT_EQ(
        cloud(b, "updateScore2", {{"leaderboard", "defaultLeaderboard"}, {"score", 5}}).status,
        200);
    const Answer list = board(a, 5);
    ASSERT_EQ(list.body["data"]["Leaderboard"].size(), 2u);
    // Alice's 10 puts her above Bob's 5. She never chose a name, so hers is an empty string, which
    // also shows that Bob's rename did not land on her.
    EXPECT_EQ(list.body["data"]["Leaderboard"][0]["DisplayName"], "");
    EXPECT_EQ(list.body["data"]["Leaderboard"][1]["DisplayName"], "Bobby");
}

// Fifty threads each take one use of an item that has 20. A store that read the count and wrote it
// back in separate steps could let two threads take the same use, giving more than 20 successes.
TEST_P(ServerTest, ConcurrentConsumesOfTwentyUsesGiveExactlyTwentySuccesses) {
    const Player p = login("racer");
    const std::string item = p.data["InfoResultPayload"]["UserInventory"][0]["ItemInstanceId"];
    std::atomic<int> consumed{0}, refused{0}, other{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 50; ++i) {
        threads.emplace_back([&] {
            const Answer a = post("/Client/ConsumeItem",
                                  {{"ItemInstanceId", item}, {"ConsumeCount", 1}}, p.token);
            if (a.status == 200) {
                ++consumed;
            } else if (a.status == 400 && a.body["error"] == "NoRemainingUses") {
                ++refused;
            } else {
                // Catches whatever is neither a success nor the expected refusal, such as a 503
                // from a busy store or a lost connection. Without it such an answer would show
                // only as a wrong total.
                ++other;
                ADD_FAILURE() << "answer " << a.status << " " << a.body.dump();
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(consumed.load(), 20);
    EXPECT_EQ(refused.load(), 30);
    EXPECT_EQ(other.load(), 0);
    const Answer inventory = post("/Client/GetUserInventory", json::object(), p.token);
    // A used-up item stays in the inventory with 0 uses rather than disappearing, so a later
    // consume gets 400 and not 404.
    EXPECT_EQ(inventory.body["data"]["Inventory"][0]["RemainingUses"], 0);
    const Answer last =
        post("/Client/ConsumeItem", {{"ItemInstanceId", item}, {"ConsumeCount", 1}}, p.token);
    EXPECT_EQ(last.status, 400);
}

TEST_P(ServerTest, LeaderboardWindowsSlideAtTheEndsAndRankTiesByWhoReachedFirst) {
    // Eleven players with scores 1000, 990, ... 900, each reached one second after the last;
    // then "tie" reaches 950 after everyone, and "first-tie" had 950 before it.
    std::vector<Player> players;
    for (int i = 0; i < 11; ++i) {
        players.push_back(login("p" + std::to_string(i)));
        // The clock moves before each score, so no two players share a time: p0 scores at +1 s, p5
        // at +6 s and p10 at +11 s. Ties are then decided by time and not by the order in which
        // rows happen to be stored.
        now_ += kSecond;
        ASSERT_EQ(cloud(players.back(), "updateScore2",
                        {{"leaderboard", "defaultLeaderboard"}, {"score", 1000 - 10 * i}})
                      .status,
                  200);
    }
    now_ += kSecond;
    // Reaches 950 at +12 s. p5 has the same score, 1000 - 10 * 5, since +6 s, so p5 must stay
    // ahead.
    const Player tie = login("tie");
    ASSERT_EQ(
        cloud(tie, "updateScore2", {{"leaderboard", "defaultLeaderboard"}, {"score", 950}}).status,
        200);
    // Board: p0..p5 (1000..950), tie (950, later than p5), p6..p10 (940..900): 12 entries.

    const auto id = [&](int i) { return players[static_cast<std::size_t>(i)].id; };
    // At the top: the window starts at 0.
    EXPECT_EQ(ids_of(board(players[0], 5)),
              (std::vector<std::string>{id(0), id(1), id(2), id(3), id(4)}));
    const Answer top = board(players[0], 5);
    // Positions count from 0, so the best player is at 0 and the last of twelve at 11.
    EXPECT_EQ(top.body["data"]["Leaderboard"][0]["Position"], 0);
    EXPECT_EQ(top.body["data"]["Leaderboard"][0]["StatValue"], 1000);
    // In the middle: the player is in the middle of the window; the tie ranks after p5.
    EXPECT_EQ(ids_of(board(tie, 5)),
              (std::vector<std::string>{id(4), id(5), tie.id, id(6), id(7)}));
    // The player at position 6 in a window of 5 gets positions 4 to 8, and so is the third row,
    // index 2.
    const Answer middle = board(tie, 5);
    EXPECT_EQ(middle.body["data"]["Leaderboard"][2]["Position"], 6);
    // At the bottom: the window slides up so that it stays full.
    EXPECT_EQ(ids_of(board(players[10], 5)),
              (std::vector<std::string>{id(6), id(7), id(8), id(9), id(10)}));
    // A window centred on position 11 would run to 13, past the end. It slides back to 7 to 11
    // instead, so the player is the last of five rows.
    EXPECT_EQ(board(players[10], 5).body["data"]["Leaderboard"][4]["Position"], 11);
    // A window larger than the board is the whole board.
    EXPECT_EQ(board(players[3], 100).body["data"]["Leaderboard"].size(), 12u);
    // A player without a score gets the top of the board; another board is empty.
    const Player newcomer = login("newcomer");
    EXPECT_EQ(ids_of(board(newcomer, 3)), (std::vector<std::string>{id(0), id(1), id(2)}));
    // A board the server knows but that has no scores is an empty list with 200; a name it does
    // not know, such as "nope" in the malformed-request test, is a 400.
    const Answer empty = board(newcomer, 3, "noWordList");
    EXPECT_EQ(empty.status, 200);
    EXPECT_TRUE(empty.body["data"]["Leaderboard"].empty());

    // A lower score changes nothing; a higher one moves the player.
    ASSERT_EQ(
        cloud(players[10], "updateScore2", {{"leaderboard", "defaultLeaderboard"}, {"score", 1}})
            .status,
        200);
    // A window of one row holds just the player who asks, which makes it a short way to read their
    // own score and place. The 1 just sent was accepted with 200 but the best score, 900, stays.
    EXPECT_EQ(board(players[10], 1).body["data"]["Leaderboard"][0]["StatValue"], 900);
    ASSERT_EQ(
        cloud(players[10], "updateScore2", {{"leaderboard", "defaultLeaderboard"}, {"score", 5000}})
            .status,
        200);
    EXPECT_EQ(board(players[10], 1).body["data"]["Leaderboard"][0]["Position"], 0);

    // The board reads the same after a restart, rebuilt from the store.
    const auto before = board(tie, 12).body;
    // The new server has nothing in memory, so it must read the scores back from the same
    // database. The token of `tie` has to come from the store as well, since the process-wide
    // login is not repeated.
    start(test_settings());
    EXPECT_EQ(board(tie, 12).body, before);
}

// Each case breaks a single rule, and the message must name the argument at fault, so a refusal
// for some other reason does not pass.
TEST_P(ServerTest, ScoresOutsideTheRulesAreRefused) {
    const Player p = login("scorer");
    struct Case {
        json args;
        const char* field;
    };
    const std::vector<Case> cases = {
        {{{"leaderboard", "defaultLeaderboard"}, {"score", -1}}, "score"},
        {{{"leaderboard", "defaultLeaderboard"}, {"score", 100001}}, "score"},
        {{{"leaderboard", "defaultLeaderboard"}, {"score", 1.5}}, "score"},
        {{{"leaderboard", "defaultLeaderboard"}, {"score", "10"}}, "score"},
        {{{"leaderboard", "defaultLeaderboard"}}, "score"},
        {{{"leaderboard", "other"}, {"score", 1}}, "leaderboard"},
        {{{"leaderboard", 3}, {"score", 1}}, "leaderboard"},
    };
    for (const Case& c : cases) {
        const Answer a = cloud(p, "updateScore2", c.args);
        EXPECT_EQ(a.status, 400) << c.args.dump();
        EXPECT_NE(a.body["errorMessage"].get<std::string>().find(c.field), std::string::npos)
            << a.body.dump();
    }
    EXPECT_EQ(cloud(p, "updateScore2", {{"leaderboard", "noWordList"}, {"score", 100000}}).status,
              200);
    // A number written as 7.0 counts as whole and is accepted, while 1.5 above is refused: the
    // value decides, not the way it is written.
    EXPECT_EQ(cloud(p, "updateScore2", {{"leaderboard", "noWordList"}, {"score", 7.0}}).status,
              200);
}

// Words may come plain or percent-encoded, and both must find the same entries. A word that is not
// found is still a success; only an encoding that cannot be decoded is an error.
TEST_P(ServerTest, RetrieveDefFindsDefinitionsInEveryLanguageWithPercentForms) {
    const Player p = login("reader");
    struct Case {
        const char* ln;
        const char* word;
        // nullopt means that the answer is 200 with no `FunctionResult` at all, rather than an
        // empty or null one.
        std::optional<std::string> definition;
    };
    // In "a%C3%B1o" the two encoded bytes are the UTF-8 form of ñ, so the lookup is for "año";
    // "ni%c3%b1o" shows that the hex digits may be in lower case. The last three cases are a word
    // without an entry, a word that differs in case only, and a language without definitions.
    const std::vector<Case> cases = {
        {"en", "house", "A building for people to live in."},
        {"en", "record, disk", "A flat round plate that holds recorded sound."},
        {"es", "a%C3%B1o", "Período de doce meses."},
        {"es", "cami%C3%B3n", "Vehículo grande para llevar carga."},
        {"es", "ni%c3%b1o", "Persona de pocos años."},
        {"fr", "%C3%A9t%C3%A9", "Saison la plus chaude de l’année."},
        {"fr", "forêt", "Grande étendue couverte d’arbres."},
        {"pt", "ação", "Aquilo que se faz."},
        {"pt", "av%C3%B3", "A mãe do pai ou da mãe."},
        {"es", "casi", std::nullopt},
        {"en", "House", std::nullopt},
        {"it", "casa", std::nullopt},
    };
    for (const Case& c : cases) {
        const Answer a = cloud(p, "retrieveDef", {{"ln", c.ln}, {"word", c.word}});
        ASSERT_EQ(a.status, 200) << c.word;
        EXPECT_EQ(a.body["data"]["FunctionName"], "retrieveDef");
        if (c.definition) {
            EXPECT_EQ(a.body["data"]["FunctionResult"], *c.definition) << c.word;
        } else {
            EXPECT_FALSE(a.body["data"].contains("FunctionResult")) << c.word;
        }
    }
    // In order: a UTF-8 sequence cut short, digits that are not hex, a percent sign with nothing
    // after it, and a pair of bytes that decodes but is not UTF-8 because 0x28 cannot follow 0xC3.
    for (const char* broken : {"a%C3", "a%ZZo", "%", "%C3%28"}) {
        const Answer a = cloud(p, "retrieveDef", {{"ln", "es"}, {"word", broken}});
        EXPECT_EQ(a.status, 400) << broken;
        EXPECT_NE(a.body["errorMessage"].get<std::string>().find("word"), std::string::npos);
    }
}

TEST_P(ServerTest, DisplayNamesAreTrimmedAndChecked) {
    const Player p = login("namer");
    struct Case {
        json name;
        int status;
    };
    // Length is judged after trimming: "  Ana  " leaves three characters and passes, "   Ab   "
    // leaves two and fails. 25 letters pass and 26 do not. The bytes C2 85 are the control
    // character U+0085, which is valid UTF-8 and still refused.
    const std::vector<Case> cases = {
        {"  Ana  ", 200},
        {"Ab", 400},
        {"   Ab   ", 400},
        {std::string(25, 'x'), 200},
        {std::string(26, 'x'), 400},
        {"Jos\xC3\xA9\xC3\xB1o", 200},
        {"bad\x01name", 400},
        {"bad\xC2\x85name", 400},
        {42, 400},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            post("/Client/UpdateUserTitleDisplayName", {{"DisplayName", c.name}}, p.token).status,
            c.status)
            << c.name.dump();
    }
    EXPECT_EQ(post("/Client/UpdateUserTitleDisplayName", {{"DisplayName", "Ana"}}).status, 401)
        << "the rename needs the token";
    const Answer named =
        post("/Client/UpdateUserTitleDisplayName", {{"DisplayName", " Ana "}}, p.token);
    // The answer carries the trimmed name, so the caller learns what was stored and not what it
    // sent.
    EXPECT_EQ(named.body["data"]["DisplayName"], "Ana");
    // Invalid UTF-8 never reaches the store (the JSON parser refuses it first).
    EXPECT_EQ(
        post_raw("/Client/UpdateUserTitleDisplayName", "{\"DisplayName\":\"ab\xFF\xFE\"}", p.token)
            .status,
        400);
}

TEST_P(ServerTest, PagesOfConfiguredOriginsAloneMayCallFromABrowser) {
    ServerSettings settings = test_settings();
    settings.allowed_origins = {"https://play.example.org", "http://127.0.0.1:8000"};
    // The restart has to come before the client is made, because the client is bound to the new
    // server's port.
    start(std::move(settings));
    httplib::Client client("127.0.0.1", server_->port());
    client.set_read_timeout(20);
    const auto preflight = [&](const std::string& origin, const std::string& method) {
        return client.Options("/Client/LoginWithCustomID",
                              {{"Origin", origin},
                               {"Access-Control-Request-Method", method},
                               {"Access-Control-Request-Headers", "content-type"}});
    };
    // The browser's question before a page's POST: only a listed origin asking for POST is
    // told yes, with the token header among those it may send.
    struct Case {
        std::string origin;
        std::string method;
        int status;
    };
    // Origins must match as a whole. The refused ones differ by host, by a longer host that merely
    // begins with the listed one, by scheme, or are the literal "null" that browsers send for
    // pages without an origin. The last has a listed origin but asks for DELETE.
    for (const Case& c :
         {Case{"https://play.example.org", "POST", 204}, Case{"http://127.0.0.1:8000", "POST", 204},
          Case{"https://evil.example.org", "POST", 403},
          Case{"https://play.example.org.evil.org", "POST", 403},
          Case{"http://play.example.org", "POST", 403}, Case{"null", "POST", 403},
          Case{"https://play.example.org", "DELETE", 403}}) {
        SCOPED_TRACE(c.origin + " " + c.method);
        auto res = preflight(c.origin, c.method);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status);
        // get_header_value() gives an empty string when the header is absent, so for a refusal
        // this checks that no permission was sent.
        EXPECT_EQ(res->get_header_value("Access-Control-Allow-Origin"),
                  c.status == 204 ? c.origin : "");
        if (c.status == 204) {
            EXPECT_EQ(res->get_header_value("Access-Control-Allow-Methods"), "POST");
            EXPECT_NE(res->get_header_value("Access-Control-Allow-Headers").find("X-Authorization"),
                      std::string::npos);
        }
    }
    // The answers themselves carry the permission for a listed origin only; the call works
    // either way (the browser, not the server, keeps an answer from a page not allowed).
    const std::string body =
        json{{"CustomId", "cors-1"}, {"TitleId", kTitle}, {"CreateAccount", true}}.dump();
    for (const std::string origin : {"https://play.example.org", "https://evil.example.org"}) {
        auto res = client.Post("/Client/LoginWithCustomID", {{"Origin", origin}}, body,
                               "application/json");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
        EXPECT_EQ(res->get_header_value("Access-Control-Allow-Origin"),
                  origin == "https://play.example.org" ? origin : "");
        // Expected for both origins, since the answer depends on who asks: without it a shared
        // cache could hand the answer made for one origin to a page of another.
        EXPECT_EQ(res->get_header_value("Vary"), "Origin");
    }
    // An error answer reaches a listed page too, so that it can show what went wrong.
    auto missing = client.Post("/Client/NoSuchCall", {{"Origin", "https://play.example.org"}}, "{}",
                               "application/json");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
    EXPECT_EQ(missing->get_header_value("Access-Control-Allow-Origin"), "https://play.example.org");
}

// SetUp() starts the server with no origins listed, so this shows the default: the browser's
// question is refused.
TEST_P(ServerTest, WithNoOriginsConfiguredNoPageMayCall) {
    httplib::Client client("127.0.0.1", server_->port());
    auto res = client.Options(
        "/Client/LoginWithCustomID",
        {{"Origin", "https://play.example.org"}, {"Access-Control-Request-Method", "POST"}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 403);
    EXPECT_FALSE(res->has_header("Access-Control-Allow-Origin"));
}

// Each row is one bad request with the status it must get. All go to the same server one after
// another, and the valid call at the end shows that none of them brought it down.
TEST_P(ServerTest, MalformedRequestsGetTheRightStatusAndTheServerKeepsServing) {
    const Player p = login("fuzzy");
    struct Case {
        const char* path;
        std::string body;
        bool token;
        int status;
        // An empty string is found in every message, so rows with "" check the status and the
        // shape of the answer only.
        const char* field;  // named in the message, or ""
    };
    // `MaxResultsCount` is refused at 0 and 101, the values just outside 1 to 100. An item id that
    // is not a number is a 404, like an item that does not exist, while an id of the wrong JSON
    // type is a 400. The last two rows test deep nesting, which must not get through the parser,
    // and a body of over 70 KiB, which is a 413.
    const std::vector<Case> cases = {
        {"/Client/LoginWithCustomID", "{", false, 400, "body"},
        {"/Client/LoginWithCustomID", "[]", false, 400, "body"},
        {"/Client/LoginWithCustomID", R"({"TitleId":"4C554D"})", false, 400, "CustomId"},
        {"/Client/LoginWithCustomID", R"({"CustomId":5,"TitleId":"4C554D"})", false, 400,
         "CustomId"},
        {"/Client/LoginWithCustomID", R"({"CustomId":"x"})", false, 400, "TitleId"},
        {"/Client/LoginWithCustomID",
         R"({"CustomId":"x","TitleId":"4C554D","CreateAccount":"yes"})", false, 400,
         "CreateAccount"},
        {"/Client/LoginWithAndroidDeviceID",
         R"({"AndroidDeviceId":"x","TitleId":"4C554D","OS":"33"})", false, 400, "OS"},
        {"/Client/ConsumeItem", R"({"ItemInstanceId":"1"})", true, 400, "ConsumeCount"},
        {"/Client/ConsumeItem", R"({"ItemInstanceId":"1","ConsumeCount":0})", true, 400,
         "ConsumeCount"},
        {"/Client/ConsumeItem", R"({"ItemInstanceId":["1"],"ConsumeCount":1})", true, 400,
         "ItemInstanceId"},
        {"/Client/ConsumeItem", R"({"ItemInstanceId":"zz","ConsumeCount":1})", true, 404,
         "ItemInstanceId"},
        {"/Client/GetLeaderboardAroundPlayer",
         R"({"StatisticName":"defaultLeaderboard","MaxResultsCount":0})", true, 400,
         "MaxResultsCount"},
        {"/Client/GetLeaderboardAroundPlayer",
         R"({"StatisticName":"defaultLeaderboard","MaxResultsCount":101})", true, 400,
         "MaxResultsCount"},
        {"/Client/GetLeaderboardAroundPlayer", R"({"MaxResultsCount":10})", true, 400,
         "StatisticName"},
        {"/Client/GetLeaderboardAroundPlayer", R"({"StatisticName":"nope","MaxResultsCount":10})",
         true, 400, "StatisticName"},
        {"/Client/ExecuteCloudScript",
         R"({"FunctionName":"dropTables","FunctionParameter":{"value1":{}}})", true, 400,
         "FunctionName"},
        {"/Client/ExecuteCloudScript", R"({"FunctionParameter":{"value1":{}}})", true, 400,
         "FunctionName"},
        {"/Client/ExecuteCloudScript", R"({"FunctionName":"retrieveDef"})", true, 400,
         "FunctionParameter"},
        {"/Client/ExecuteCloudScript",
         R"({"FunctionName":"retrieveDef","FunctionParameter":{"value1":"x"}})", true, 400,
         "value1"},
        {"/Client/ExecuteCloudScript",
         R"({"FunctionName":"retrieveDef","FunctionParameter":{"value1":{"ln":"es"}}})", true, 400,
         "word"},
        {"/Client/ExecuteCloudScript",
         R"({"FunctionName":"retrieveDef","FunctionParameter":{"value1":{"ln":"es","word":"a"}},"GeneratePlayStreamEvent":1})",
         true, 400, "GeneratePlayStreamEvent"},
        {"/Client/GetUserInventory", "null", true, 400, "body"},
        {"/Client/Nothing", "{}", true, 404, ""},
        {"/", "{}", false, 404, ""},
        {"/Client/ConsumeItem", std::string(200, '[') + std::string(200, ']'), true, 400, ""},
        {"/Client/ConsumeItem", "{\"ItemInstanceId\":\"" + std::string(70 * 1024, 'a') + "\"}",
         true, 413, ""},
    };
    for (const Case& c : cases) {
        const Answer a = post_raw(c.path, c.body, c.token ? std::optional(p.token) : std::nullopt);
        EXPECT_EQ(a.status, c.status) << c.path << " " << c.body.substr(0, 120);
        // Even errors from outside the individual calls, such as the 404 and the 413, must be JSON
        // objects of the usual form, with `code` repeating the HTTP status.
        ASSERT_TRUE(a.body.is_object()) << c.path;
        EXPECT_EQ(a.body["code"], c.status);
        EXPECT_TRUE(a.body["status"].is_string());
        EXPECT_TRUE(a.body["error"].is_string());
        EXPECT_NE(a.body["errorMessage"].get<std::string>().find(c.field), std::string::npos)
            << a.body.dump();
    }
    // Other methods are not served.
    httplib::Client client("127.0.0.1", server_->port());
    // The path exists for POST, yet a GET gets a plain 404 and not a 405.
    auto get = client.Get("/Client/GetUserInventory");
    ASSERT_TRUE(get);
    EXPECT_EQ(get->status, 404);
    // And the server still answers.
    EXPECT_EQ(post("/Client/GetUserInventory", json::object(), p.token).status, 200);
}

// NUL is valid UTF-8 that one store keeps and another refuses: the decoders refuse it in every
// text, and every control character in a name or id, so that both stores see the same input.
TEST_P(ServerTest, NulAndControlCharactersAreRefusedBeforeTheStoreWithTheFieldNamed) {
    const Player p = login("careful");
    // The length is given because a string made from the bare literal would end at the NUL and
    // hold just "a".
    const std::string nul("a\0b", 3);
    const auto score = [](const json& leaderboard) {
        return json{
            {"FunctionName", "updateScore2"},
            {"FunctionParameter", {{"value1", {{"leaderboard", leaderboard}, {"score", 1}}}}}};
    };
    const auto definition = [](const json& ln, const json& word) {
        return json{{"FunctionName", "retrieveDef"},
                    {"FunctionParameter", {{"value1", {{"ln", ln}, {"word", word}}}}}};
    };
    const auto support = [](const json& name, const json& subject, const json& text) {
        return json{{"request",
                     {{"requester", {{"name", name}}},
                      {"subject", subject},
                      {"comment", {{"body", text}}}}}};
    };
    struct Case {
        const char* path;
        json body;
        bool token;
        const char* field;
    };
    // "ca%00sa" and "ca%0Asa" have no control character until they are decoded, so the check must
    // run on the decoded word. The `TitleId` case is the right title with a NUL after it, which a
    // comparison that stops at the NUL would accept.
    const std::vector<Case> cases = {
        {"/Client/LoginWithCustomID",
         {{"CustomId", nul}, {"TitleId", kTitle}, {"CreateAccount", true}},
         false,
         "CustomId"},
        {"/Client/LoginWithCustomID",
         {{"CustomId", "tab\there"}, {"TitleId", kTitle}, {"CreateAccount", true}},
         false,
         "CustomId"},
        {"/Client/LoginWithIOSDeviceID",
         {{"DeviceId", "id\xC2\x85"}, {"TitleId", kTitle}, {"CreateAccount", true}},
         false,
         "DeviceId"},
        {"/Client/LoginWithCustomID",
         {{"CustomId", "x"}, {"TitleId", std::string("4C554D\0", 7)}},
         false,
         "TitleId"},
        {"/Client/UpdateUserTitleDisplayName", {{"DisplayName", "Ana" + nul}}, true, "DisplayName"},
        {"/Client/ExecuteCloudScript", score(nul), true, "leaderboard"},
        {"/Client/ExecuteCloudScript", score("default\x7FLeaderboard"), true, "leaderboard"},
        {"/Client/ExecuteCloudScript", definition(std::string("es\0", 3), "casa"), true, "ln"},
        {"/Client/ExecuteCloudScript", definition("es", nul), true, "word"},
        {"/Client/ExecuteCloudScript", definition("es", "ca%00sa"), true, "word"},
        {"/Client/ExecuteCloudScript", definition("es", "ca%0Asa"), true, "word"},
        {"/Client/ExecuteCloudScript",
         {{"FunctionName", "retrieveDef" + nul}, {"FunctionParameter", {{"value1", {}}}}},
         true,
         "FunctionName"},
        {"/Client/GetLeaderboardAroundPlayer",
         {{"StatisticName", "defaultLeaderboard" + nul}, {"MaxResultsCount", 5}},
         true,
         "StatisticName"},
        {"/Client/GetLeaderboardAroundPlayer",
         {{"StatisticName", "defaultLeaderboard"}, {"MaxResultsCount", 5}, {"CharacterId", nul}},
         true,
         "CharacterId"},
        {"/Client/ConsumeItem",
         {{"ItemInstanceId", "1" + nul}, {"ConsumeCount", 1}},
         true,
         "ItemInstanceId"},
        {"/api/v2/requests.json", support(nul, "s", "b"), false, "request.requester.name"},
        {"/api/v2/requests.json", support("line\nbreak", "s", "b"), false,
         "request.requester.name"},
        {"/api/v2/requests.json", support("n", "s" + nul, "b"), false, "request.subject"},
        {"/api/v2/requests.json", support("n", "s", "body" + nul), false, "request.comment.body"},
    };
    for (const Case& c : cases) {
        const Answer a = post(c.path, c.body, c.token ? std::optional(p.token) : std::nullopt);
        EXPECT_EQ(a.status, 400) << c.path << " " << c.body.dump();
        EXPECT_EQ(a.body["error"], "InvalidParams") << a.body.dump();
        EXPECT_NE(a.body["errorMessage"].get<std::string>().find(c.field), std::string::npos)
            << a.body.dump();
    }
    // Nothing of it reached the store, and line ends and tabs stay welcome in a message body.
    std::vector<SupportRequest> stored;
    ASSERT_TRUE(server_->store().list_support_requests(0, stored).ok());
    EXPECT_TRUE(stored.empty());
    // The body of a message may hold line ends and tabs, while the same "\n" in the requester's
    // name was refused above.
    EXPECT_EQ(post("/api/v2/requests.json", support("n", "s", "one\n\ttwo")).status, 201);
    EXPECT_EQ(post("/Client/GetUserInventory", json::object(), p.token).status, 200);
}

// A value the store refuses is the request's fault (400, not worth a retry); only a store that
// cannot be reached answers 503.
TEST_P(ServerTest, StoreFailuresMapToTheirStatus) {
    // Uses the store's rename hook to produce each failure on demand; the request itself is valid
    // every time, so the status can come only from the store's answer.
    const Player p = login("renamer");
    struct Case {
        Status failure;
        int status;
        const char* error;
    };
    const std::vector<Case> cases = {
        {Status::invalid_argument("PostgreSQL (rename): invalid byte sequence"), 400,
         "InvalidParams"},
        {Status::io_error("PostgreSQL (rename): the connection was lost"), 503, "StoreUnavailable"},
        {Status::corruption("a broken row"), 503, "StoreUnavailable"},
    };
    for (const Case& c : cases) {
        store_->fail_renames(c.failure);
        const Answer a =
            post("/Client/UpdateUserTitleDisplayName", {{"DisplayName", "Ana"}}, p.token);
        EXPECT_EQ(a.status, c.status) << c.failure.message();
        EXPECT_EQ(a.body["error"], c.error);
        // Two of the statuses begin with "PostgreSQL", so finding that word would mean that the
        // store's text had been passed on to the client.
        EXPECT_EQ(a.body["errorMessage"].get<std::string>().find("PostgreSQL"), std::string::npos)
            << "the store's own message stays in the log";
    }
    // Clearing the failure shows that the earlier errors left nothing behind: the same player and
    // token can rename at once.
    store_->fail_renames(std::nullopt);
    EXPECT_EQ(post("/Client/UpdateUserTitleDisplayName", {{"DisplayName", "Ana"}}, p.token).status,
              200);
}

// A stop (what SIGTERM does in the program) finishes the request in flight and closes idle
// keep-alive connections at once, rather than waiting out their 30 s keep-alive timeout.
TEST_P(ServerTest, AStopFinishesTheRequestInFlightAndClosesIdleConnections) {
    const Player p = login("stopper");
    httplib::Client idle("127.0.0.1", server_->port());
    idle.set_keep_alive(true);
    httplib::Headers auth = {{"X-Authorization", p.token}};
    // One answered call leaves this client with an open connection that has nothing to do, which
    // is what the stop must close.
    ASSERT_TRUE(idle.Post("/Client/GetUserInventory", auth, "{}", "application/json"));

    // The hold goes on before the rename is sent, so the request is sure to stop inside the store
    // and still be running when the stop begins.
    store_->hold_renames(true);
    // Written by the request's thread and read only after the join. It stays empty if the call
    // never returned.
    std::optional<Answer> renamed;
    std::thread in_flight([&] {
        renamed = post("/Client/UpdateUserTitleDisplayName", {{"DisplayName", "Ana"}}, p.token);
    });
    // Without this wait the stop could come before the request had reached the server, and the
    // test would no longer show a request in flight.
    ASSERT_TRUE(store_->wait_for_held_rename());
    std::atomic<bool> stopped{false};
    std::thread stopper([&] {
        server_->stop();
        stopped = true;
    });
    // The stop waits for the request it holds, however long that takes.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The pause gives a stop that does not wait time to finish and set the flag, so that it is
    // caught here.
    EXPECT_FALSE(stopped.load());
    // Time is measured from the release, so the 300 ms hold does not count against the limit
    // below.
    const auto released = std::chrono::steady_clock::now();
    store_->hold_renames(false);
    in_flight.join();
    stopper.join();
    // Far below the keep-alive timeout, which it would wait out for the idle connection.
    EXPECT_LT(std::chrono::steady_clock::now() - released, std::chrono::seconds(10));
    ASSERT_TRUE(renamed.has_value());
    EXPECT_EQ(renamed->status, 200) << renamed->body.dump();
    EXPECT_EQ(renamed->body["data"]["DisplayName"], "Ana");
    // The idle connection was closed, and nothing listens any more.
    EXPECT_FALSE(idle.Post("/Client/GetUserInventory", auth, "{}", "application/json"));
}

// Support requests need no token. The id in the answer must be that of the stored row, and the
// address comes from the connection, not from anything in the body.
TEST_P(ServerTest, SupportRequestsAreStoredAndAnsweredWithTheirId) {
    const json request = {
        {"request",
         {{"requester", {{"name", "me@example.org"}, {"email", "me@example.org"}}},
          {"subject", "feedback: 0000000000000001_lumenta"},
          {"comment", {{"body", "The reveal button\nis great"}}}}}};
    const Answer a = post("/api/v2/requests.json", request);
    ASSERT_EQ(a.status, 201);
    const auto id = a.body["request"]["id"].get<std::int64_t>();
    std::vector<SupportRequest> stored;
    ASSERT_TRUE(server_->store().list_support_requests(0, stored).ok());
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].id, id);
    EXPECT_EQ(stored[0].requester_email, "me@example.org");
    EXPECT_EQ(stored[0].body, "The reveal button\nis great");
    EXPECT_EQ(stored[0].address, "127.0.0.1");

    json anonymous = request;
    // Replaces the whole requester, so no e-mail address is sent; that field is optional.
    anonymous["request"]["requester"] = {{"name", "Anonymous customer"}};
    EXPECT_EQ(post("/api/v2/requests.json", anonymous).status, 201);
    json broken = request;
    broken["request"]["comment"]["body"] = 5;
    const Answer bad = post("/api/v2/requests.json", broken);
    EXPECT_EQ(bad.status, 400);
    EXPECT_NE(bad.body["errorMessage"].get<std::string>().find("request.comment.body"),
              std::string::npos);
}

TEST_P(ServerTest, CrashReportsOfASignedInPlayerAreStoredAndBadOnesRefused) {
    const Player p = login("crashing");
    const json report = {{"Version", "24.1"},
                         {"Platform", "other"},
                         {"UserId", p.id},
                         {"Reason", "signal SIGSEGV"},
                         {"Breadcrumbs", {"initGlobal", "sceneMenuIn"}},
                         {"Backtrace", "lumenta(main+0x1)\n\tlibc\n"},
                         {"CrashedAt", 1766534400}};
    // The report is complete and valid, so the missing token is the only reason for the refusal.
    EXPECT_EQ(post("/Client/ReportCrash", report).status, 401) << "a player's token";
    const Answer a = post("/Client/ReportCrash", report, p.token);
    ASSERT_EQ(a.status, 201) << a.body.dump();
    std::vector<CrashReport> stored;
    ASSERT_TRUE(server_->store().list_crash_reports(0, stored).ok());
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].id, a.body["data"]["CrashReportId"].get<std::int64_t>());
    EXPECT_EQ(Backend::public_id(stored[0].player), p.id) << "the token's player";
    EXPECT_EQ(stored[0].breadcrumbs, (std::vector<std::string>{"initGlobal", "sceneMenuIn"}));
    // The client sends whole seconds and the store keeps microseconds, hence the factor of
    // 1'000'000.
    EXPECT_EQ(stored[0].crashed_at, 1766534400LL * 1'000'000);

    // Makes a copy of the valid report with one field changed, or removed when the value is the
    // discarded marker, so that each case below has a single fault.
    const auto with = [&](const char* field, json value) {
        json changed = report;
        if (value.is_discarded()) {
            changed.erase(field);
        } else {
            changed[field] = std::move(value);
        }
        return changed;
    };
    const std::string nul(1, '\0');
    // A discarded value serves as the marker for "remove the field" because null would be a value
    // that can be sent.
    const json gone(json::value_t::discarded);
    struct Case {
        json body;
        const char* field;
    };
    // The long values lie just past a round size: 65, 1025 and 101 characters, 65 breadcrumbs, and
    // 32 KiB plus one byte. "Breadcrumbs[]" names a bad element, "Breadcrumbs" the list itself.
    // The last time, 9.3e15 s, would be 9.3e21 in microseconds, far beyond the 9.2e18 that 64 bits
    // hold, so it must be refused before it is multiplied.
    const Case cases[] = {
        {json::array(), "body"},
        {with("Version", gone), "Version"},
        {with("Version", ""), "Version"},
        {with("Version", 24), "Version"},
        {with("Platform", std::string(65, 'p')), "Platform"},
        {with("UserId", "a\nb"), "UserId"},
        {with("Reason", std::string(1025, 'r')), "Reason"},
        {with("Breadcrumbs", "initGlobal"), "Breadcrumbs"},
        {with("Breadcrumbs", json::array({1})), "Breadcrumbs[]"},
        {with("Breadcrumbs", json::array({""})), "Breadcrumbs[]"},
        {with("Breadcrumbs", json::array({std::string(101, 'b')})), "Breadcrumbs[]"},
        {with("Breadcrumbs", json(std::vector<std::string>(65, "b"))), "Breadcrumbs"},
        {with("Backtrace", "escape \x1b[2J"), "Backtrace"},
        {with("Backtrace", "nul" + nul), "Backtrace"},
        {with("Backtrace", std::string(32 * 1024 + 1, 'x')), "Backtrace"},
        {with("CrashedAt", -1), "CrashedAt"},
        {with("CrashedAt", 1.5), "CrashedAt"},
        {with("CrashedAt", 9'300'000'000'000'000LL), "CrashedAt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.dump().substr(0, 120));
        const Answer bad = post("/Client/ReportCrash", c.body, p.token);
        EXPECT_EQ(bad.status, 400);
        // rfind() from position 0 tests whether the message starts with the text. The colon keeps
        // "Breadcrumbs" from matching a message about "Breadcrumbs[]".
        EXPECT_EQ(bad.body["errorMessage"].get<std::string>().rfind(std::string(c.field) + ":", 0),
                  0u)
            << bad.body.dump();
    }
    std::string invalid_utf8 = report.dump();
    // The bad byte is put in after dump(), which would throw on it: the six bytes of "signal"
    // become "bad " and 0xFF, a byte that never occurs in UTF-8.
    invalid_utf8.replace(invalid_utf8.find("signal SIGSEGV"), 6, "bad \xff");
    const Answer bad_bytes = post_raw("/Client/ReportCrash", invalid_utf8, p.token);
    EXPECT_EQ(bad_bytes.status, 400) << bad_bytes.body.dump();
    // Past the HTTP layer's bound the body is not even read.
    EXPECT_EQ(
        post("/Client/ReportCrash", with("Backtrace", std::string(70 * 1024, 'x')), p.token).status,
        413);
    ASSERT_TRUE(server_->store().list_crash_reports(0, stored).ok());
    EXPECT_EQ(stored.size(), 1u) << "nothing refused was stored";
}

TEST_P(ServerTest, RateLimitsAnswer429PerAddressAndPerPlayer) {
    ServerSettings settings = test_settings();
    // The first number is calls per second, the second the burst. At 0.001 a new call is earned
    // only every 1000 s, so just the burst counts here.
    settings.per_player_limit = {0.001, 3};
    start(settings);
    const Player p = login("hasty");
    int limited = 0;
    for (int i = 0; i < 5; ++i) {
        if (post("/Client/GetUserInventory", json::object(), p.token).status == 429) ++limited;
    }
    // Five calls against a burst of three leave two refused. The login before them is not charged
    // to the player, or there would be three.
    EXPECT_EQ(limited, 2);
    // A second player is served at once from the same address, so the allowance belongs to the
    // player.
    EXPECT_EQ(post("/Client/GetUserInventory", json::object(), login("patient").token).status, 200);

    settings.per_address_limit = {0.001, 2};
    start(settings);
    // An empty object is a bad request and still uses up the allowance: two of them get 400 and
    // the third is stopped with 429. They carry no token, so the limit per player plays no part.
    EXPECT_EQ(post("/api/v2/requests.json", json::object()).status, 400);
    EXPECT_EQ(post("/api/v2/requests.json", json::object()).status, 400);
    const Answer limited_address = post("/api/v2/requests.json", json::object());
    EXPECT_EQ(limited_address.status, 429);
    EXPECT_EQ(limited_address.body["code"], 429);
}

TEST_P(ServerTest, CountryComesFromATrustedProxysForwardedAddressOnly) {
    // The test needs a country database installed on the machine and is skipped where there is
    // none.
    const std::string geoip = "/usr/share/GeoIP/GeoIP.dat";
    if (!std::filesystem::exists(geoip)) GTEST_SKIP() << "no GeoIP country database";
    ServerSettings settings = test_settings();
    settings.geoip_database = geoip;
    const json body = {{"CustomId", "traveller"}, {"TitleId", kTitle}, {"CreateAccount", true}};
    const httplib::Headers forwarded = {{"X-Forwarded-For", "8.8.8.8"}};
    start(settings);
    EXPECT_EQ(post_raw("/Client/LoginWithCustomID", body.dump(), std::nullopt, forwarded)
                  .body["data"]["InfoResultPayload"]["location"]["country"],
              "NA")
        << "a forwarded address from a peer that is no trusted proxy is not believed";
    settings.trusted_proxies = {"127.0.0.1"};
    start(settings);
    EXPECT_EQ(post_raw("/Client/LoginWithCustomID", body.dump(), std::nullopt, forwarded)
                  .body["data"]["InfoResultPayload"]["location"]["country"],
              "US");
}

// Runs every ServerTest once for each store, with the store's name in the name of the test.
INSTANTIATE_TEST_SUITE_P(Stores, ServerTest, ::testing::ValuesIn(all_store_factories()),
                         factory_name);

TEST(ClientAddress, BelievesForwardedAddressesOnlyThroughTrustedProxies) {
    const std::vector<std::string> proxies = {"10.0.0.1", "10.0.0.2"};
    // The peer is not a listed proxy, so the header is ignored and the peer's own address is the
    // answer.
    EXPECT_EQ(client_address("1.2.3.4", "5.6.7.8", proxies), "1.2.3.4");
    EXPECT_EQ(client_address("10.0.0.1", "5.6.7.8", proxies), "5.6.7.8");
    EXPECT_EQ(client_address("10.0.0.1", "6.6.6.6, 5.6.7.8, 10.0.0.2", proxies), "5.6.7.8");
    EXPECT_EQ(client_address("10.0.0.1", "", proxies), "10.0.0.1");
    // A header with only blanks and commas names no address, so the result falls back to the peer,
    // as for an empty header.
    EXPECT_EQ(client_address("10.0.0.1", " , ", proxies), "10.0.0.1");
}

TEST(Listen, PlainHttpIsForLoopbackUnlessAllowed) {
    EXPECT_TRUE(is_loopback_host("127.0.0.1"));
    EXPECT_TRUE(is_loopback_host("127.8.0.1"));
    EXPECT_TRUE(is_loopback_host("::1"));
    EXPECT_TRUE(is_loopback_host("localhost"));
    EXPECT_FALSE(is_loopback_host("0.0.0.0"));
    EXPECT_FALSE(is_loopback_host("192.168.1.4"));
    std::unique_ptr<Store> store;
    ASSERT_TRUE(open_store(all_store_factories().front().new_database_url(), store).ok());
    ListenOptions listen;
    listen.host = "0.0.0.0";
    std::unique_ptr<Server> server;
    const Status s = Server::start(listen, std::move(store), test_settings(), server);
    EXPECT_EQ(s.code(), Status::Code::kInvalidArgument);
    EXPECT_EQ(server, nullptr);
}

}  // namespace
}  // namespace lumenta::server::testing
