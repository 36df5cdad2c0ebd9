/*
 * Checks the value types of an HTTP exchange without touching the network: how a JSON request is
 * built, how a response body is parsed and which responses count as answered or ok. Responses are
 * made in place by answer(), failure() or the default constructor. The two response tests walk
 * tables of cases, and SCOPED_TRACE names the failing row.
 */
#include "net/http_types.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

namespace lumenta {
namespace {

TEST(HttpRequestJson, SendsTheBodyAsJsonWithOneContentType) {
    const nlohmann::json body = {{"TitleId", "A1B2"}, {"CreateAccount", true}};
    // Both spellings of Content-Type passed in must give way to the single application/json one,
    // so three headers go in and two come out.
    const HttpRequest request = HttpRequest::json(
        "https://api.example.com/Client/Login", body,
        {{"content-type", "text/plain"}, {"X-Authorization", "token"}, {"CONTENT-TYPE", "x"}});

    EXPECT_EQ(request.url, "https://api.example.com/Client/Login");
    EXPECT_EQ(nlohmann::json::parse(request.body), body);
    // The match is case-sensitive, so it also pins the spelling of the stored name.
    const auto content_types =
        std::count_if(request.headers.begin(), request.headers.end(),
                      [](const HttpHeader& h) { return h.first == "Content-Type"; });
    EXPECT_EQ(content_types, 1);
    EXPECT_EQ(request.headers.size(), 2u);
    EXPECT_EQ(request.header("content-type"), "application/json");
    EXPECT_EQ(request.header("x-authorization"), "token");
    EXPECT_EQ(request.header("X-Missing"), std::nullopt);
}

TEST(HttpRequestJson, ReplacesBrokenUtf8InsteadOfThrowing) {
    // The byte C3 opens a two-byte UTF-8 sequence, but '!' cannot continue it. By default
    // nlohmann's dump() throws on such text; here C3 becomes U+FFFD (EF BF BD) and '!' survives.
    const nlohmann::json body = {{"comment", std::string("caf\xc3") + "!"}};
    HttpRequest request;
    ASSERT_NO_THROW(request = HttpRequest::json("https://desk.example.com/", body));
    const auto parsed = nlohmann::json::parse(request.body, nullptr, false);
    ASSERT_FALSE(parsed.is_discarded());
    EXPECT_EQ(parsed["comment"], "caf\xef\xbf\xbd!");
}

TEST(HttpResponse, ParsesJsonBodiesWithoutThrowing) {
    struct Case {
        const char* body;
        bool parses;
    };
    // A bare scalar is a whole JSON document, while text after the closing brace or broken UTF-8
    // inside quotes spoils one.
    static const Case kCases[] = {
        {R"({"data":{"Result":1}})", true},
        {"[1,2]", true},
        {"0", true},
        {"", false},
        {"{", false},
        {"{\"a\":1}x", false},
        {"\xff\xfe", false},
        {"\"\xc3\"", false},
        {"nul", false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.body);
        const HttpResponse response = HttpResponse::answer(200, c.body);
        std::optional<nlohmann::json> parsed;
        ASSERT_NO_THROW(parsed = response.json_body());
        EXPECT_EQ(parsed.has_value(), c.parses);
    }
}

TEST(HttpResponse, OkMeansAnsweredWithSuccessStatus) {
    struct Case {
        HttpResponse response;
        bool answered;
        bool ok;
    };
    // 199 and 299 probe the edges of the success range. A default-constructed response counts as
    // unanswered.
    const Case kCases[] = {
        {HttpResponse::answer(200, "{}"), true, true},
        {HttpResponse::answer(204, ""), true, true},
        {HttpResponse::answer(299, ""), true, true},
        {HttpResponse::answer(199, ""), true, false},
        {HttpResponse::answer(302, ""), true, false},
        {HttpResponse::answer(401, "{}"), true, false},
        {HttpResponse::answer(500, ""), true, false},
        {HttpResponse::failure(HttpError::kTimeout, "timed out"), false, false},
        {HttpResponse::failure(HttpError::kRefused, "refused"), false, false},
        {HttpResponse{}, false, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.response.status) + " " +
                     std::string(http_error_name(c.response.error)));
        EXPECT_EQ(c.response.answered(), c.answered);
        EXPECT_EQ(c.response.ok(), c.ok);
    }
}

}  // namespace
}  // namespace lumenta
