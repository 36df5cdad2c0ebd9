// Support requests as the support desk receives them, from a loopback server of the test's
// own, and nothing sent while no desk is configured.
#include "overlays/support_desk.h"

#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "net/curl/curl_http_client.h"
#include "net/fake_http_client.h"
#include "net/loopback_http_server.h"

namespace lumenta {
namespace {

using namespace std::chrono_literals;
using testing::LoopbackHttpServer;

// One desk and one server serve all the cases in turn, so a case is matched to its request by the
// running count `sent`, not by a fresh server.
TEST(SupportDesk, PostsTheRequestToTheDesk) {
    struct Case {
        const char* name;
        const char* email;
        std::optional<std::string> backend_id;
        nlohmann::json requester;
        const char* subject;
    };
    const Case cases[] = {
        {"named, with a backend id",
         "ana@mail.com",
         "A1B2",
         {{"name", "ana@mail.com"}, {"email", "ana@mail.com"}},
         "feedback: A1B2_lumenta"},
        {"anonymous, without a backend id",
         "email",
         std::nullopt,
         {{"name", "Anonymous customer"}},
         "feedback: none_lumenta"},
        {"two dots after the at sign",
         "ana@mail.co.uk",
         "A1B2",
         {{"name", "Anonymous customer"}},
         "feedback: A1B2_lumenta"},
    };
    LoopbackHttpServer server([](const LoopbackHttpServer::Request&) {
        return LoopbackHttpServer::Reply{201, "{}"};
    });
    CurlHttpClient http([] {});
    // A trailing slash on the host is forgiven.
    SupportDesk desk(&http, server.url("/"));
    // The configured host ends in a slash, and the joined address must still hold a single one
    // before "api".
    EXPECT_EQ(desk.url(), server.url("/api/v2/requests.json"));
    std::size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(desk.sendFeedback("Hola, \xC2\xA1muy bien!\nLine two", c.email, c.backend_id));
        // Waits for 1, 2, then 3 requests, so that back() below is the request of this case and
        // not the one before it.
        ASSERT_TRUE(server.wait_for_requests(++sent, 5s));
        const auto got = server.requests().back();
        EXPECT_EQ(got.method, "POST");
        EXPECT_EQ(got.target, "/api/v2/requests.json");
        EXPECT_EQ(got.header("Content-Type"), "application/json");
        // Exceptions are off: a malformed body gives a discarded value, which fails the is_object
        // check and prints the raw text.
        const auto body = nlohmann::json::parse(got.body, nullptr, false);
        ASSERT_TRUE(body.is_object()) << got.body;
        // The whole object is compared, so an anonymous requester must have no "email" key at all,
        // not an empty one.
        EXPECT_EQ(body["request"]["requester"], c.requester);
        EXPECT_EQ(body["request"]["subject"], c.subject);
        // The line break and the two-byte character must survive the JSON escaping unchanged.
        EXPECT_EQ(body["request"]["comment"]["body"], "Hola, \xC2\xA1muy bien!\nLine two");
    }
}

TEST(SupportDesk, SendsNothingWithoutAHostOrAClient) {
    FakeHttpClient http;
    EXPECT_FALSE(SupportDesk(&http, "").sendFeedback("hi", "ana@mail.com", std::nullopt));
    EXPECT_FALSE(SupportDesk(&http, "  ").sendFeedback("hi", "ana@mail.com", std::nullopt));
    // A good host does not help without a client: the call must return false rather than use the
    // null pointer.
    EXPECT_FALSE(
        SupportDesk(nullptr, "https://help.example.org").sendFeedback("hi", "", std::nullopt));
    EXPECT_TRUE(http.requests().empty());
    // An empty address does not stop the request. The same fake recorded nothing from the refused
    // calls, so exactly one request is expected after this one.
    EXPECT_TRUE(
        SupportDesk(&http, "https://help.example.org").sendFeedback("hi", "", std::nullopt));
    ASSERT_EQ(http.requests().size(), 1U);
    EXPECT_EQ(http.requests()[0].request.url, "https://help.example.org/api/v2/requests.json");
}

}  // namespace
}  // namespace lumenta
