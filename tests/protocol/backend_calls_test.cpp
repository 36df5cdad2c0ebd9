/*
 * Checks both ends of the backend calls: the request bodies the game builds are decoded again as
 * the server does, and the answers are compared with their expected JSON. Words travel with some
 * letters written as percent forms, so escaping and decoding are tested alone and then together.
 * Broken input must give an empty optional or a failed status whose message names the field. The
 * leaderboard answer also has a text writer of its own, which must match the JSON library byte for
 * byte.
 */
#include "protocol/backend_calls.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "base/utf8.h"

namespace lumenta::backend_calls {
namespace {

using nlohmann::json;

TEST(BackendCalls, PercentFormsDecodeEveryEscapedByteAndRefuseBrokenOnes) {
    struct Case {
        const char* in;
        // Empty means refused, which differs from an empty string: "" decodes to "", while "%" has
        // no result.
        std::optional<std::string> out;
    };
    const Case cases[] = {
        {"casa", "casa"},
        {"a%C3%B1o", "a\xC3\xB1o"},
        {"%C3%A1%C3%A9%C3%AD%C3%B3%C3%BA", "\xC3\xA1\xC3\xA9\xC3\xAD\xC3\xB3\xC3\xBA"},
        {"%c3%a9t%C3%a9", "\xC3\xA9t\xC3\xA9"},
        {"for\xC3\xAAt", "for\xC3\xAAt"},  // sent as it is
        {"%41%20b", "A b"},
        {"", ""},
        {"%", std::nullopt},
        {"a%4", std::nullopt},
        {"%G1", std::nullopt},
        {"%C3", std::nullopt},     // a lone lead byte
        {"%FF", std::nullopt},     // never UTF-8
        {"%C0%80", std::nullopt},  // overlong
        {"\xC3", std::nullopt},    // raw invalid UTF-8
    };
    for (const Case& c : cases) EXPECT_EQ(decode_percent_forms(c.in), c.out) << c.in;
}

// The six letters are á, é, í, ó, ú and ñ in lower case. Everything else passes through untouched,
// since the decoder also accepts raw UTF-8.
TEST(BackendCalls, CleanWordEscapesTheSixLettersOnlyAndTheServerReadsThemBack) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"casa", "casa"},
        {"ni\xC3\xB1o", "ni%C3%B1o"},          // niño
        {"\xC3\xB1\xC3\xB1", "%C3%B1%C3%B1"},  // every occurrence
        {"camar\xC3\xB3n", "camar%C3%B3n"},    // camarón
        {"\xC3\xA1\xC3\xA9\xC3\xAD\xC3\xB3\xC3\xBA", "%C3%A1%C3%A9%C3%AD%C3%B3%C3%BA"},
        {"\xC3\xA9t\xC3\xA9", "%C3%A9t%C3%A9"},                                          // été
        {"\xC3\xA0 for\xC3\xAAt gar\xC3\xA7on", "\xC3\xA0 for\xC3\xAAt gar\xC3\xA7on"},  // à ê ç
        {"\xC3\x91\xC3\x89", "\xC3\x91\xC3\x89"},  // Ñ É: capitals stay
        {"ping\xC3\xBCino", "ping\xC3\xBCino"},    // ü stays
        {"\xC3\xB2\xC3\xA8", "\xC3\xB2\xC3\xA8"},  // ò è (Catalan) stay
        {"", ""},
        {"a\xC3", "a\xC3"},  // a lone lead byte at the end is left alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(cleanWord(c.in), c.out);
        // The decoder refuses invalid UTF-8, so the way back is checked only for valid input;
        // "a\xC3" is left out. For the rest, niño becomes "ni%C3%B1o" and then niño again.
        if (utf8::is_valid(c.in)) {
            EXPECT_EQ(decode_percent_forms(cleanWord(c.in)), std::string(c.in));
        }
    }
}

TEST(BackendCalls, RequestsTheGameBuildsDecodeOnTheServer) {
    const LoginRequest android{LoginKind::kAndroidDeviceId, "dev", "4C554D", true, 33};
    LoginRequest back;
    ASSERT_TRUE(decode(to_json(android), LoginKind::kAndroidDeviceId, back).ok());
    // Compares the whole request, so a field that is written but not read back fails here.
    EXPECT_EQ(back, android);
    // The wrong kind's id field is missing.
    EXPECT_EQ(decode(to_json(android), LoginKind::kCustomId, back).message(), "CustomId: missing");

    // The word is given as cleanWord would send it, with ñ already in percent form.
    const json script = cloud_script_body("retrieveDef", {{"ln", "es"}, {"word", "ni%C3%B1o"}});
    CloudScriptRequest call;
    ASSERT_TRUE(decode(script, call).ok());
    EXPECT_EQ(call.FunctionName, "retrieveDef");
    DefinitionArguments def;
    // The same body is decoded twice: first as the general call, which yields the function's name,
    // then as the arguments of that function. The second step also turns "ni%C3%B1o" back into
    // niño.
    ASSERT_TRUE(decode(script, def).ok());
    EXPECT_EQ(def.word, "ni\xC3\xB1o");

    LeaderboardRequest board;
    ASSERT_TRUE(decode(to_json(LeaderboardRequest{"defaultLeaderboard", 20, "00AB"}), board).ok());
    EXPECT_EQ(board.CharacterId, "00AB");
    EXPECT_EQ(board.MaxResultsCount, 20);
}

TEST(BackendCalls, WholeNumbersAreRefusedWithAFractionOrOutOfRange) {
    UpdateScoreArguments args;
    // Takes any JSON value, so that scores of the wrong type can be put into an otherwise valid
    // call.
    const auto with_score = [](const json& score) {
        return cloud_script_body("updateScore2", {{"leaderboard", "x"}, {"score", score}});
    };
    EXPECT_TRUE(decode(with_score(12), args).ok());
    EXPECT_EQ(args.score, 12);
    // 12.0 is stored as a floating-point number but has no fraction, so it counts as whole.
    EXPECT_TRUE(decode(with_score(12.0), args).ok());
    EXPECT_FALSE(decode(with_score(12.5), args).ok());
    // This is 2^64 - 1, one below the limit of an unsigned 64-bit number and too large for a
    // signed one.
    EXPECT_FALSE(decode(with_score(18446744073709551615ULL), args).ok());
    // Whole in value, but far beyond any 64-bit integer, so the range must be checked and not only
    // the fraction.
    EXPECT_FALSE(decode(with_score(1e300), args).ok());
    EXPECT_FALSE(decode(with_score(true), args).ok());
    // A null is reported like an absent field, and the message gives the full path to it.
    EXPECT_EQ(decode(with_score(nullptr), args).message(),
              "FunctionParameter.value1.score: missing");
}

TEST(BackendCalls, AnswersHaveTheEnvelopesAndFieldNamesOfTheContract) {
    // Parsed values are compared, not text, so the order of the keys does not matter here.
    EXPECT_EQ(success({{"a", 1}}), json::parse(R"({"code":200,"status":"OK","data":{"a":1}})"));
    EXPECT_EQ(
        failure(400, "BadRequest", "InvalidParams", "x: missing"),
        json::parse(
            R"({"code":400,"status":"BadRequest","error":"InvalidParams","errorMessage":"x: missing"})"));
    EXPECT_EQ(
        leaderboard_data({{3, "Ana", 120, "00FF"}}),
        json::parse(
            R"({"Leaderboard":[{"Position":3,"DisplayName":"Ana","StatValue":120,"Profile":{"PlayerId":"00FF"}}]})"));
    // Without a result the key is left out altogether rather than written as null.
    EXPECT_EQ(cloud_script_data("retrieveDef", std::nullopt),
              json::parse(R"({"FunctionName":"retrieveDef"})"));
    LoginAnswer login;
    login.EntityToken = "t";
    login.TokenExpiration = "2030-01-01T00:00:00Z";
    login.OlvarId = "01";
    login.UserInventory = {{"reveal", "0A", 3}};
    login.country = "ES";
    const json j = to_json(login);
    EXPECT_EQ(j["EntityToken"]["EntityToken"], "t");
    EXPECT_EQ(j["InfoResultPayload"]["UserInventory"][0]["RemainingUses"], 3);
    EXPECT_EQ(j["InfoResultPayload"]["location"]["country"], "ES");
    // Never set above: the default must still be written, so that the field is present in each
    // answer.
    EXPECT_EQ(j["NewlyCreated"], false);
}

}  // namespace
}  // namespace lumenta::backend_calls

namespace lumenta::backend_calls {
namespace {

TEST(BackendCalls, TheLeaderboardAnswerTextIsTheJsonLibrarysOwn) {
    std::string every_ascii;
    // Codes 1 to 127 take in the control characters, the quote and the backslash, which are the
    // ones JSON has to escape, as well as those it must leave alone.
    for (int c = 1; c < 128; ++c) every_ascii.push_back(static_cast<char>(c));
    // The empty list must still give an empty array. 9007199254740993 is 2^53 + 1, which a double
    // cannot hold, so a score that passed through floating point would come out changed.
    const std::vector<std::vector<LeaderboardEntry>> cases = {
        {},
        {{0, "Ana", 120, "00000000000000FF"}},
        {{5, "", 0, "0000000000000001"},
         {6, "Jos\xC3\xA9 \"q\" \\ \n\t", -1, "02"},
         {7, every_ascii, 9007199254740993, "03"}},
    };
    // Names here must be valid UTF-8, because the library's dump() throws on anything else by
    // default.
    for (const auto& entries : cases) {
        EXPECT_EQ(leaderboard_answer_text(entries), success(leaderboard_data(entries)).dump());
    }
    // Invalid UTF-8 in a name still gives valid JSON.
    const auto text = leaderboard_answer_text({{0, "a\xFFz", 1, "01"}});
    const auto parsed = nlohmann::json::parse(text, nullptr, false);
    ASSERT_FALSE(parsed.is_discarded());
    // The bad byte alone is replaced by U+FFFD, the bytes EF BF BD; the letters around it stay.
    EXPECT_EQ(parsed["data"]["Leaderboard"][0]["DisplayName"], "a\xEF\xBF\xBDz");
}

}  // namespace
}  // namespace lumenta::backend_calls
