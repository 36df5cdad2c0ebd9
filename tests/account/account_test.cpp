// The hub's account service over a fake HTTP client: the start of the backend, the order of the
// reactions, the start-up event, the privacy flags, the consumable round trip, inventories,
// display names, tokens, and answers of every shape.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "account_fixture.h"
#include "services/saved_keys.h"

namespace lumenta::testing {
namespace {

using nlohmann::json;

// A missing key and a value that is not text both give nullopt, so a comparison with the expected
// text fails instead of reading a wrong type.
std::optional<std::string> saved_text(AccountFixture& f, std::string_view key) {
    const auto v = f.saved.getValue(key);
    if (!v || !v->is_text()) return std::nullopt;
    return v->text();
}

std::optional<std::int64_t> saved_number(AccountFixture& f, std::string_view key) {
    const auto v = f.saved.getValue(key);
    if (!v) return std::nullopt;
    return v->whole_number();
}

// Follows one start from its two logins through the client's answer to the ready event, then
// builds a second account over the same saved data to show that the install id survives.
TEST(Account, AFirstStartSignsInWithTheInstallIdAndReportsReadyOnce) {
    AccountFixture f;
    f.start();
    // The client's own sign-in and the game services' login, both with the install's id.
    ASSERT_EQ(f.count_pending("/Client/LoginWithCustomID"), 2U);
    const auto install = saved_text(f, Account::kInstallIdKey);
    ASSERT_TRUE(install);
    // The match covers the whole string, so the id must be exactly 32 lowercase hex digits.
    EXPECT_TRUE(std::regex_match(*install, std::regex("[0-9a-f]{32}")));
    for (const RequestId id : f.http.pending()) {
        const HttpRequest& r = *f.http.request(id);
        EXPECT_EQ(r.url, "http://127.0.0.1:9/Client/LoginWithCustomID");
        // Whole objects are compared, so an extra or missing field fails here, while the order of
        // the keys does not matter.
        EXPECT_EQ(AccountFixture::body_of(r),
                  (json{{"CustomId", *install}, {"TitleId", "4C554D"}, {"CreateAccount", true}}));
        // A login is what fetches the token, so it cannot carry one yet.
        EXPECT_FALSE(r.header("X-Authorization"));
        EXPECT_EQ(r.header("Content-Type"), "application/json");
        EXPECT_EQ(r.timeout, std::chrono::milliseconds(5000));
    }
    EXPECT_TRUE(f.util.empty()) << "nothing before an answer";

    const RequestId client = f.http.pending().front();
    f.http.answer_json(
        client, 200,
        AccountFixture::login_answer("tok-client", "00A1",
                                     json::array({AccountFixture::reveal("R1", 3)}), "BR"));
    f.pump();
    // The client's successful init starts the game services again: a third login.
    EXPECT_EQ(f.count_pending("/Client/LoginWithCustomID"), 2U);
    // `error` is the text "false", not a boolean; a record with a JSON `false` would not compare
    // equal.
    ASSERT_EQ(f.util_records(),
              (std::vector<json>{
                  {{"name", "util"}, {"type", "init"}, {"status", "ready"}, {"error", "false"}}}));
    EXPECT_TRUE(f.account->signed_in());
    EXPECT_EQ(f.account->olvarUserId(), "00A1");
    EXPECT_EQ(f.account->userId(), "00A1");
    EXPECT_EQ(saved_text(f, saved_keys::kOlvarUserId), "00A1");
    EXPECT_EQ(f.account->getUserVgood("reveal").number, 3);
    EXPECT_EQ(f.account->getUserVgood("reveal").ItemInstanceId, "R1");
    EXPECT_EQ(f.secondary, 1) << "the sign-in starts the secondary services";
    // The timer is the fallback for a sign-in that never succeeds. Run after a success, it must
    // not start the services again, so the count stays at 1.
    f.run_timers(Account::kSecondaryServicesMs);
    EXPECT_EQ(f.secondary, 1) << "the timer finds them started";

    // A later start of the same install keeps its id.
    f.make("other", {}, "device-1");
    f.start();
    // The newest request is the second account's, hence `back()`. It carries the id found in the
    // saved data, not the `device_id` passed to `make`.
    EXPECT_EQ(AccountFixture::body_of(*f.http.request(f.http.pending().back()))["CustomId"],
              *install);
    EXPECT_EQ(f.log.str().find("tok-client"), std::string::npos) << "tokens are never logged";
}

TEST(Account, PrivacyFlagsComeFromTheCountryOfTheFirstSignIn) {
    struct Case {
        std::optional<std::string> country;
        int gdpr, coppa, targeted;
    };
    // Targeted ads are on except where GDPR applies: FR gives 1, 0, 0 and US gives 0, 1, 1. A
    // sign-in without a location ends with the same flags as BR, where neither law applies.
    for (const Case& c : {Case{"FR", 1, 0, 0}, Case{"GB", 1, 0, 0}, Case{"US", 0, 1, 1},
                          Case{"BR", 0, 0, 1}, Case{std::nullopt, 0, 0, 1}}) {
        SCOPED_TRACE(c.country.value_or("no location"));
        // A new fixture starts with empty saved data, so each country is met on a first sign-in
        // and no flag is left over from the case before.
        AccountFixture f;
        f.sign_in(json::array(), c.country);
        EXPECT_EQ(saved_number(f, "subjectToGDPR"), c.gdpr);
        EXPECT_EQ(saved_number(f, "subjectToCOPPA"), c.coppa);
        EXPECT_EQ(saved_number(f, "targetedAds"), c.targeted);
        // These two stay 0 for each country in the table, so they have no column in it.
        EXPECT_EQ(saved_number(f, "doNotSell"), 0);
        EXPECT_EQ(saved_number(f, "childDirected"), 0);
        EXPECT_EQ(saved_text(f, "version"), "24.09.02");
        // Read through the flags object as well as from the saved data, so the stored number and
        // what the rest of the hub sees must agree.
        EXPECT_EQ(f.privacy.subjectToGDPR(), c.gdpr);
        EXPECT_EQ(f.privacy.targetedAds(), c.targeted);
    }
}

// The client's sign-in answered in every wrong way: one start-up event with error "true", no
// account record, item counts 0, and no crash.
TEST(Account, ASignInThatFailsOrAnswersNonsenseReportsReadyWithAnErrorOnce) {
    struct Case {
        const char* name;
        std::function<void(FakeHttpClient&, RequestId)> answer;
        bool reached;  // the server answered (the client initialised)
    };
    // Well-formed JSON with a good code: 2 << 20 is 2,097,152 letters, about 2 MiB. Its `data`
    // holds neither a token nor an id, so it cannot sign anyone in.
    const std::string huge =
        "{\"code\":200,\"data\":{\"x\":\"" + std::string(2 << 20, 'a') + "\"}}";
    // The brackets balance, so this is valid JSON 100,000 levels deep. Code that recursed once per
    // level, while parsing or while freeing the result, could run out of stack.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::vector<Case> cases = {
        {"time-out", [](FakeHttpClient& h, RequestId id) { h.time_out(id); }, false},
        {"connection refused",
         [](FakeHttpClient& h, RequestId id) { h.fail(id, HttpError::kNetwork); }, false},
        {"server error page",
         [](FakeHttpClient& h, RequestId id) { h.answer(id, 500, "<html>oops</html>"); }, true},
        {"not JSON", [](FakeHttpClient& h, RequestId id) { h.answer(id, 200, "hello"); }, true},
        {"a list", [](FakeHttpClient& h, RequestId id) { h.answer(id, 200, "[1,2]"); }, true},
        {"no data", [](FakeHttpClient& h, RequestId id) { h.answer(id, 200, R"({"code":200})"); },
         true},
        {"code as text",
         [](FakeHttpClient& h, RequestId id) {
             // Starts from a complete success answer and changes one field, so the type of `code`
             // alone must make the sign-in fail.
             json a = AccountFixture::login_answer("t", "1");
             a["code"] = "200";
             h.answer_json(id, 200, a);
         },
         true},
        {"token of the wrong type",
         [](FakeHttpClient& h, RequestId id) {
             // A number stands where an object with the token inside is expected; looking a key up
             // in it without checking the type would throw.
             h.answer(id, 200, R"({"code":200,"data":{"EntityToken":5,"OlvarId":"01"}})");
         },
         true},
        {"no id",
         [](FakeHttpClient& h, RequestId id) {
             // The token is good but there is no `OlvarId`. Half an answer must not leave the
             // account signed in.
             h.answer(id, 200, R"({"code":200,"data":{"EntityToken":{"EntityToken":"t"}}})");
         },
         true},
        {"invalid UTF-8",
         [](FakeHttpClient& h, RequestId id) {
             // The byte 0xff cannot occur in UTF-8. It sits inside the token, so the answer must
             // fail even though its structure is right.
             h.answer(id, 200,
                      "{\"code\":200,\"data\":{\"EntityToken\":{\"EntityToken\":\"t\xff\"},"
                      "\"OlvarId\":\"1\"}}");
         },
         true},
        {"huge body", [huge](FakeHttpClient& h, RequestId id) { h.answer(id, 200, huge); }, true},
        {"deep nesting", [deep](FakeHttpClient& h, RequestId id) { h.answer(id, 200, deep); },
         true},
        {"error envelope",
         [](FakeHttpClient& h, RequestId id) {
             // An error status still proves that the server was reached, which is why this case
             // and the 500 page above are marked true, unlike the time-out and the refused
             // connection.
             h.answer(
                 id, 400,
                 R"({"code":400,"status":"BadRequest","error":"InvalidTitleId","errorMessage":"x"})");
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AccountFixture f;
        f.start();
        // Answers the client's login and leaves the game services' one pending, so the event below
        // comes from the client's failure alone.
        c.answer(f.http, f.http.pending().front());
        f.pump();
        EXPECT_EQ(
            f.util_records(),
            (std::vector<json>{
                {{"name", "util"}, {"type", "init"}, {"status", "ready"}, {"error", "true"}}}));
        EXPECT_FALSE(f.account->signed_in());
        EXPECT_FALSE(f.account->accountDetail());
        EXPECT_FALSE(f.account->olvarUserId());
        EXPECT_EQ(f.account->getUserVgood("reveal").number, 0);
        // Only a backend that could not be reached counts as a failed initialisation, which
        // starts the secondary services at once; otherwise their timer does.
        EXPECT_EQ(f.secondary, c.reached ? 0 : 1);
        // Both paths must end at 1: after an unreachable server the count is already 1 and the
        // timer adds nothing, otherwise the timer takes it from 0 to 1.
        f.run_timers(Account::kSecondaryServicesMs);
        EXPECT_EQ(f.secondary, 1);
        // Counted again after the timer, which must not report the start a second time.
        EXPECT_EQ(f.ready_events(), 1U);
    }
}

TEST(Account, WithoutAServerTheGamePlaysOffline) {
    AccountFixture f;
    f.start(std::nullopt);
    EXPECT_TRUE(f.http.requests().empty());
    EXPECT_TRUE(f.util.empty()) << "reported on a later turn, as an answer would be";
    // There is no answer to deliver here; the report comes from a timer armed with no delay, which
    // the pump runs.
    f.pump();
    EXPECT_EQ(f.ready_events(), 1U);
    EXPECT_EQ(json(f.util.front())["error"], "true");
    // Having no server counts like one that cannot be reached, so the secondary services start
    // without waiting for their timer.
    EXPECT_EQ(f.secondary, 1);
    // The operations that need the client do nothing.
    f.account->backEndUseConsumable("reveal");
    f.account->backEndGetUserIventory();
    EXPECT_TRUE(f.http.requests().empty());
    EXPECT_EQ(f.account->getUserVgood("reveal").number, 0);
}

TEST(Account, AStartBeforeTheAddressIsKnownWaitsForIt) {
    AccountFixture f;
    f.account->startBackend();
    EXPECT_TRUE(f.http.requests().empty());
    ASSERT_EQ(f.timers.size(), 1U) << "the secondary services' timer runs from the start";
    // The address ends in a slash and the request path begins with one; the URL checked below must
    // have a single slash between them.
    f.account->set_endpoint("http://127.0.0.1:7/");
    // Both logins held back by the missing address go out inside this call, without a pump.
    ASSERT_EQ(f.http.requests().size(), 2U);
    EXPECT_EQ(f.http.requests()[0].request.url, "http://127.0.0.1:7/Client/LoginWithCustomID");
}

TEST(Account, AConsumableRoundTripEndsInTheSinkEvent) {
    AccountFixture f;
    // Two items share the name, with 3 and 9 uses. The lookup and the use must both settle on R1,
    // the first, and not on the one with more uses or on the sum of 12.
    f.sign_in(json::array({AccountFixture::reveal("R1", 3), AccountFixture::reveal("R2", 9)}));
    // Drops the ready event of the sign-in, so the comparison below sees what the use alone
    // produced.
    f.util.clear();

    f.account->backEndUseConsumable("reveal");
    const RequestId use = f.pending("/Client/ConsumeItem");
    ASSERT_NE(use, RequestId::kNone);
    const HttpRequest& r = *f.http.request(use);
    EXPECT_EQ(AccountFixture::body_of(r), (json{{"ItemInstanceId", "R1"}, {"ConsumeCount", 1}}))
        << "the first item of that name";
    EXPECT_EQ(r.header("X-Authorization"), "tok-client");
    // R1 had 3 uses and one was consumed, so the server reports 2 left, and the lookup must give 2
    // once the answer is delivered.
    f.http.answer_json(use, 200,
                       {{"code", 200}, {"data", {{"ItemInstanceId", "R1"}, {"RemainingUses", 2}}}});
    f.pump();
    EXPECT_EQ(
        f.util_records(),
        (std::vector<json>{{{"name", "util"}, {"type", "consumableSink"}, {"error", "false"}}}));
    EXPECT_EQ(f.account->getUserVgood("reveal").number, 2);

    // A refused or garbled use changes nothing.
    for (const std::string& answer :
         {std::string(R"({"code":400,"error":"NoRemainingUses"})"),
          std::string(R"({"code":200,"data":{"ItemInstanceId":"R1","RemainingUses":"1"}})"),
          std::string("\xff\xfe")}) {
        f.util.clear();
        // Each round has to send a new request, so this also shows that a refused use does not
        // block the next one.
        f.account->backEndUseConsumable("reveal");
        // The HTTP status is 200 for all three answers. The refusal has to be seen in the body: a
        // `code` of 400, a count sent as text, and bytes that are not JSON.
        f.http.answer(f.pending("/Client/ConsumeItem"), 200, answer);
        f.pump();
        EXPECT_TRUE(f.util.empty()) << answer;
        EXPECT_EQ(f.account->getUserVgood("reveal").number, 2);
    }
    // Nothing to use: no call.
    const std::size_t calls = f.http.requests().size();
    f.account->backEndUseConsumable("coins");
    // Compares the total of requests made, not the pending ones under one path, so a call to any
    // URL would show.
    EXPECT_EQ(f.http.requests().size(), calls);
}

TEST(Account, AnInventoryBeforeAnySignInChangesNothing) {
    AccountFixture f;
    f.start();
    f.account->backEndGetUserIventory();
    // Two logins are pending at this point, but without a token the inventory read is dropped, not
    // queued: it does not appear after the sign-in either until it is asked for again.
    EXPECT_EQ(f.pending("/Client/GetUserInventory"), RequestId::kNone);
    f.pump();
    EXPECT_TRUE(f.util.empty());
    EXPECT_FALSE(f.account->accountDetail());

    // Once signed in, a fresh inventory replaces the record's and says so.
    f.http.answer_json(f.http.pending().front(), 200,
                       AccountFixture::login_answer("tok", "01", json::array()));
    f.pump();
    f.util.clear();
    f.account->backEndGetUserIventory();
    const RequestId read = f.pending("/Client/GetUserInventory");
    ASSERT_NE(read, RequestId::kNone);
    EXPECT_EQ(f.http.request(read)->header("X-Authorization"), "tok");
    json inventory = json::array();
    // Has no `RemainingUses`, yet it counts as a good entry: a name and an id are enough to be
    // kept.
    inventory.push_back({{"DisplayName", "wc_background"}, {"ItemInstanceId", "B"}});
    // A bare number is not an item, and the entry after it has a number for its name. Of the four
    // entries pushed, these two are skipped and the other two are kept.
    inventory.push_back(5);
    inventory.push_back(json{{"DisplayName", 7}});
    inventory.push_back(AccountFixture::reveal("R", 4));
    json answer = {{"code", 200}, {"data", json::object()}};
    answer["data"]["Inventory"] = inventory;
    f.http.answer_json(read, 200, answer);
    f.pump();
    EXPECT_EQ(f.util_records(), (std::vector<json>{{{"name", "util"},
                                                    {"type", "accountDetail"},
                                                    {"status", "retrieved"},
                                                    {"error", "false"}}}));
    ASSERT_EQ(f.account->accountDetail()->UserInventory.size(), 2U) << "bad entries are left out";
    EXPECT_EQ(f.account->getUserVgood("reveal").number, 4);

    // An answer without `Inventory` changes nothing.
    f.util.clear();
    // A missing list is not read as an empty one: the record keeps its two entries and no event is
    // sent, so a poor answer cannot wipe what the player owns.
    f.account->backEndGetUserIventory();
    f.http.answer_json(f.pending("/Client/GetUserInventory"), 200,
                       {{"code", 200}, {"data", json::object()}});
    f.pump();
    EXPECT_TRUE(f.util.empty());
    EXPECT_EQ(f.account->accountDetail()->UserInventory.size(), 2U);
}

TEST(Account, TwoLoginsInARowLeaveTheLaterTokenAndId) {
    AccountFixture f;
    f.sign_in();
    // Left: the game services' first login and the one the client's init started.
    ASSERT_EQ(f.count_pending("/Client/LoginWithCustomID"), 2U);
    // `pending` gives the oldest match, so this answers the game services' first login and the
    // next call answers the one started by the client's init. The three logins have the ids 00A1,
    // 00B1 and 00B2, which shows whose answer won.
    f.http.answer_json(f.pending("/Client/LoginWithCustomID"), 200,
                       AccountFixture::login_answer("tok-g1", "00B1"));
    f.pump();
    f.http.answer_json(f.pending("/Client/LoginWithCustomID"), 200,
                       AccountFixture::login_answer("tok-g2", "00B2"));
    f.pump();
    EXPECT_EQ(f.account->olvarUserId(), "00B2");
    EXPECT_EQ(f.account->gameServices()->backend_player_id(), "00B2");
    f.account->gameServices()->executeCloudScript(
        "updateScore2", {{"leaderboard", "defaultLeaderboard"}, {"score", 5}});
    const RequestId cloud = f.pending("/Client/ExecuteCloudScript");
    ASSERT_NE(cloud, RequestId::kNone);
    EXPECT_EQ(f.http.request(cloud)->header("X-Authorization"), "tok-g2");
    // The arguments are not sent as they are: they are wrapped in an object under `value1`.
    EXPECT_EQ(AccountFixture::body_of(*f.http.request(cloud)),
              (json{{"FunctionName", "updateScore2"},
                    {"FunctionParameter",
                     {{"value1", {{"leaderboard", "defaultLeaderboard"}, {"score", 5}}}}},
                    {"RevisionSelection", "Live"},
                    {"GeneratePlayStreamEvent", false}}));
    // Its answer is not a definition: no dictionary event.
    f.http.answer_json(cloud, 200, {{"code", 200}, {"data", {{"FunctionName", "updateScore2"}}}});
    f.pump();
    EXPECT_TRUE(f.dictionary.empty());
}

// Shows how an answer to a cloud script becomes an event or is passed over, from the function name
// and result it contains.
TEST(Account, DefinitionAnswersBecomeDictionaryEvents) {
    struct Case {
        json answer;
        // Empty when the answer must cause no event at all, which differs from an event saying
        // that nothing was found.
        std::optional<json> event;
    };
    // A result gives `found`; a definition answer without a result gives `notFound` with an empty
    // text. A refusal, or a function name that is not text, gives no event. `isError` is a real
    // boolean here, unlike the text used by the util events.
    const std::vector<Case> cases = {
        {{{"code", 200}, {"data", {{"FunctionName", "retrieveDef"}, {"FunctionResult", "a cat"}}}},
         json{{"name", "dictionary"},
              {"status", "found"},
              {"isError", false},
              {"definition", "a cat"}}},
        {{{"code", 200}, {"data", {{"FunctionName", "retrieveDef"}}}},
         json{{"name", "dictionary"},
              {"status", "notFound"},
              {"isError", true},
              {"definition", ""}}},
        {{{"code", 400}, {"error", "x"}}, std::nullopt},
        {{{"code", 200}, {"data", {{"FunctionName", 5}}}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.dump());
        AccountFixture f;
        f.sign_in();
        // The request is the same in each case, so the outcome depends on the answer alone.
        f.account->gameServices()->executeCloudScript("retrieveDef",
                                                      {{"ln", "en"}, {"word", "cat"}});
        f.http.answer_json(f.pending("/Client/ExecuteCloudScript"), 200, c.answer);
        f.pump();
        if (c.event) {
            ASSERT_EQ(f.dictionary.size(), 1U);
            EXPECT_EQ(json(f.dictionary.front()), *c.event);
        } else {
            EXPECT_TRUE(f.dictionary.empty());
        }
    }
}

TEST(Account, GetDefinitionSendsTheEscapedWordAndCatalanIsAnsweredAtOnce) {
    AccountFixture f;
    // Before the backend started nothing is sent and nothing answers.
    f.account->getDefinition("ni\xC3\xB1o", "es");
    EXPECT_TRUE(f.dictionary.empty());
    f.sign_in();
    f.account->getDefinition("ni\xC3\xB1o", "es");
    const RequestId cloud = f.pending("/Client/ExecuteCloudScript");
    ASSERT_NE(cloud, RequestId::kNone);
    const json body = AccountFixture::body_of(*f.http.request(cloud));
    EXPECT_EQ(body["FunctionName"], "retrieveDef");
    // The letter between "ni" and "o" is the two UTF-8 bytes C3 and B1. Each is escaped on its
    // own, which gives `ni%C3%B1o`.
    EXPECT_EQ(body["FunctionParameter"]["value1"], (json{{"ln", "es"}, {"word", "ni%C3%B1o"}}));
    f.http.answer_json(
        cloud, 200,
        {{"code", 200},
         {"data", {{"FunctionName", "retrieveDef"}, {"FunctionResult", "A child."}}}});
    f.pump();
    ASSERT_EQ(f.dictionary.size(), 1U);
    // The word is not part of the event's JSON form, as the records compared in the test above
    // show, so it is read from the event struct.
    const auto& found = std::get<DictionaryEvent>(f.dictionary.back());
    EXPECT_EQ(found.definition, "A child.");
    EXPECT_EQ(found.word, "ni%C3%B1o") << "the answer says which word it is for";

    f.account->getDefinition("gat", "ca");
    // The earlier request has been answered, so anything pending here would be the Catalan one.
    // The event is already recorded without a pump, because it is sent inside the call.
    EXPECT_EQ(f.pending("/Client/ExecuteCloudScript"), RequestId::kNone) << "never sent";
    ASSERT_EQ(f.dictionary.size(), 2U);
    // This record has no `isError` key at all, unlike the found and not-found ones, so a reader of
    // the event must not count on it being there.
    EXPECT_EQ(json(f.dictionary.back()),
              (json{{"name", "dictionary"}, {"status", "notSupported"}, {"definition", ""}}));
    EXPECT_EQ(std::get<DictionaryEvent>(f.dictionary.back()).word, "gat");
}

TEST(Account, AFirstDisplayNameIsAConfiguredNameAndANumberAndIsKept) {
    AccountFixture f;
    const std::string name = f.account->getDisplayName();
    // One of the three names given by the fixture, then a number from 1 to 999 without a leading
    // zero: `Maple7` fits, while `Maple07` and `Maple1000` do not.
    EXPECT_TRUE(std::regex_match(name, std::regex("(Sunny|Maple|Pebble)([1-9][0-9]{0,2})")))
        << name;
    // The first read has already saved the name, which is what lets the second account below find
    // it.
    EXPECT_EQ(saved_text(f, saved_keys::kDisplayName), name);
    EXPECT_EQ(f.account->getDisplayName(), name);
    f.make("other", {}, "device-1");
    EXPECT_EQ(f.account->getDisplayName(), name) << "a later start";

    // No name, an empty name and a name that is not valid UTF-8 are each ignored, so the saved one
    // stays in place.
    f.account->setDisplayName(std::nullopt);
    f.account->setDisplayName("");
    f.account->setDisplayName(std::string("bad\xff"));
    EXPECT_EQ(saved_text(f, saved_keys::kDisplayName), name) << "nothing to save";
    f.account->setDisplayName("Ana");
    EXPECT_EQ(f.account->getDisplayName(), "Ana");
}

// The desktop has no platform game service: its first login sends the name the game made, with
// the token, and the answer (which names no player) leaves the backend id alone.
TEST(Account, TheDisplayNameUpdateCarriesTheTokenAndNeverClearsTheBackendId) {
    AccountFixture f;
    f.sign_in();
    f.http.answer_json(f.pending("/Client/LoginWithCustomID"), 200,
                       AccountFixture::login_answer("tok-g", "00A1"));
    f.pump();
    const RequestId update = f.pending("/Client/UpdateUserTitleDisplayName");
    ASSERT_NE(update, RequestId::kNone);
    // By now the login has made and saved a name, although the test never asked for one, so the
    // optional holds a value.
    const std::string name = *saved_text(f, saved_keys::kDisplayName);
    EXPECT_EQ(AccountFixture::body_of(*f.http.request(update)), (json{{"DisplayName", name}}));
    EXPECT_EQ(f.http.request(update)->header("X-Authorization"), "tok-g");
    f.http.answer_json(update, 200, {{"code", 200}, {"data", {{"DisplayName", name}}}});
    f.pump();
    EXPECT_EQ(f.account->olvarUserId(), "00A1");
    // The second login of the run sends nothing more.
    f.http.answer_json(f.pending("/Client/LoginWithCustomID"), 200,
                       AccountFixture::login_answer("tok-g2", "00A1"));
    f.pump();
    // The first update has been answered, so a match here could only be a second one. The name
    // goes out after the first of these logins and not after the next.
    EXPECT_EQ(f.pending("/Client/UpdateUserTitleDisplayName"), RequestId::kNone);
}

}  // namespace
}  // namespace lumenta::testing

namespace lumenta::testing {
namespace {

TEST(AccountLeaderboards, ARequestWithoutABackendEndsAsAFailureOnALaterTurn) {
    AccountFixture f;
    std::vector<nlohmann::json> heard;
    // The fixture records the util and dictionary events but not these, so the test listens
    // itself, from before the start. The subscription is kept in a variable so that it lasts for
    // the whole test.
    EventSubscription s = f.events.subscribe(AppEventName::kLeaderboard,
                                             [&](const AppEvent& e) { heard.emplace_back(e); });
    f.start(std::nullopt);
    f.account->retrieveLeaderboard("noWordList");
    EXPECT_TRUE(heard.empty()) << "not inside the call";
    // Zero timers are enough, since without a server there is no answer to wait for.
    f.run_timers(0);
    ASSERT_EQ(heard.size(), 1U);
    EXPECT_EQ(heard[0]["leaderboardName"], "noWordList");
    EXPECT_EQ(heard[0]["isError"], "true");
    // A null pointer means that nothing was filed under the name; a failed request must not leave
    // an empty board behind.
    EXPECT_EQ(f.leaderboards.find("noWordList"), nullptr);
}

TEST(AccountLeaderboards, ARequestWaitsForTheFirstLoginAndIsFiledUnderTheStatisticAskedFor) {
    AccountFixture f;
    f.sign_in();
    f.account->retrieveLeaderboard("noWordList");
    EXPECT_EQ(f.pending("/Client/GetLeaderboardAroundPlayer"), RequestId::kNone)
        << "not before the module's own login";
    // The client is signed in already, but the leaderboard request waits for the game services'
    // own login, the oldest one still pending.
    const RequestId login = f.pending("/Client/LoginWithCustomID");
    ASSERT_NE(login, RequestId::kNone);
    f.http.answer_json(login, 200, AccountFixture::login_answer("tok-module", "00A1"));
    f.pump();
    const RequestId id = f.pending("/Client/GetLeaderboardAroundPlayer");
    ASSERT_NE(id, RequestId::kNone);
    EXPECT_EQ(f.http.request(id)->header("X-Authorization"), "tok-module");
    // The request kept from before the login is now sent with the token and the player id from
    // that login's answer.
    EXPECT_EQ(
        AccountFixture::body_of(*f.http.request(id)),
        (nlohmann::json{
            {"StatisticName", "noWordList"}, {"MaxResultsCount", 20}, {"CharacterId", "00A1"}}));
    nlohmann::json entry = {{"Position", 0}, {"DisplayName", "Zed"}, {"StatValue", 9}};
    nlohmann::json body = {{"code", 200}};
    // The answer does not say which statistic it belongs to, so the name it is filed under has to
    // come from the request. That is why the other board must still be missing at the end.
    body["data"]["Leaderboard"] = nlohmann::json::array({entry});
    f.http.answer_json(id, 200, body);
    f.pump();
    ASSERT_NE(f.leaderboards.find("noWordList"), nullptr);
    EXPECT_EQ(f.leaderboards.find("noWordList")->at(0).DisplayName, "Zed");
    EXPECT_EQ(f.leaderboards.find("defaultLeaderboard"), nullptr);
}

TEST(AccountLeaderboards, ARequestWaitingForALoginThatFailsEndsAsAFailure) {
    AccountFixture f;
    std::vector<nlohmann::json> heard;
    EventSubscription s = f.events.subscribe(AppEventName::kLeaderboard,
                                             [&](const AppEvent& e) { heard.emplace_back(e); });
    f.sign_in();
    f.account->retrieveLeaderboard("defaultLeaderboard");
    ASSERT_TRUE(heard.empty());
    // The module logs in twice (at start and after the client's start); one failure leaves
    // the other to wait for.
    ASSERT_EQ(f.count_pending("/Client/LoginWithCustomID"), 2U);
    // Fails the older of the two logins. One is still pending and could succeed, so the waiting
    // request must not be given up yet.
    f.http.time_out(f.pending("/Client/LoginWithCustomID"));
    f.pump();
    EXPECT_TRUE(heard.empty());
    f.http.time_out(f.pending("/Client/LoginWithCustomID"));
    f.pump();
    // With the second failure no login is left to wait for: the request ends with one failure
    // event, not one for each failed login, and is never sent.
    ASSERT_EQ(heard.size(), 1U);
    EXPECT_EQ(heard[0]["isError"], "true");
    EXPECT_EQ(f.pending("/Client/GetLeaderboardAroundPlayer"), RequestId::kNone);
}

}  // namespace
}  // namespace lumenta::testing
