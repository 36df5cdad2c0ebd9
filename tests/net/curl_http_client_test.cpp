/*
 * Runs the libcurl client against a small HTTP server on the loopback interface. A request posted
 * on the test's thread is carried out by the client's worker, which calls the waker when an
 * outcome is ready; the callback runs only when the test then calls deliver(). The fixture plays
 * the event loop around this: it waits for a wake-up, delivers, and repeats until the awaited
 * outcome is there. The tests cover what is sent and returned, which requests are refused before
 * connecting, and what becomes of callbacks after a cancel or the client's destruction.
 */
#include "net/curl/curl_http_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "net/loopback_http_server.h"

namespace lumenta {
namespace {

using namespace std::chrono_literals;
using testing::LoopbackHttpServer;
using Reply = LoopbackHttpServer::Reply;

// Stands in for the event loop's wake-up: counts the calls, from any thread.
class Waker final {
  public:
    // The returned function holds a plain pointer to this object, so the Waker must outlive
    // whoever may still call it. The count changes under the mutex, so a waiter either sees the
    // new value or is woken.
    std::function<void()> function() {
        return [this] {
            std::lock_guard lock(mutex_);
            ++count_;
            changed_.notify_all();
        };
    }
    // Read before a post, this gives the baseline for wait_beyond().
    int count() const {
        std::lock_guard lock(mutex_);
        return count_;
    }
    // Waits until the count exceeds `seen`, at most `limit`.
    bool wait_beyond(int seen, std::chrono::milliseconds limit) const {
        // The condition is checked before sleeping, so a wake-up that came earlier is not lost:
        // with `seen` 0 and the count already 1 this returns true at once.
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [&] { return count_ > seen; });
    }

  private:
    // Mutable because the const readers have to lock and wait too.
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    int count_ = 0;
};

class CurlHttpClientTest : public ::testing::Test {
  protected:
    // Acts as the event loop: calls deliver() after each wake-up until `done` holds. False
    // when it did not within five seconds.
    bool pump_until(const std::function<bool()>& done) {
        // steady_clock is used because a change of the system time must not move the deadline.
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            // A wake-up that came between the check of `done` and this reading of the count is
            // already included in it and would not end the wait. The 50 ms limit covers that case,
            // since deliver() runs whether or not the wait succeeded.
            waker_.wait_beyond(waker_.count(), 50ms);
            client_->deliver();
        }
        return true;
    }

    // Posts `request` and stores its outcome in the returned slot.
    std::shared_ptr<std::optional<HttpResponse>> post(HttpRequest request) {
        // The callback shares ownership of the slot, so an outcome delivered after the caller let
        // go of it still has somewhere to be written.
        auto slot = std::make_shared<std::optional<HttpResponse>>();
        client_->post(std::move(request), [slot](const HttpResponse& r) { *slot = r; });
        return slot;
    }

    // Posts `request` and acts as the loop until its outcome came.
    HttpResponse fetch(HttpRequest request) {
        auto slot = post(std::move(request));
        // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
        // After a failure the caller gets a default response and its own checks go on.
        EXPECT_TRUE(pump_until([&] { return slot->has_value(); }));
        return slot->value_or(HttpResponse{});
    }

    static HttpRequest plain(std::string url, std::chrono::milliseconds timeout = 5s) {
        HttpRequest request;
        request.url = std::move(url);
        request.timeout = timeout;
        return request;
    }

    Waker waker_;  // outlives the client, which calls it from its worker
    // Declared after waker_ because members are destroyed in reverse order: the client goes first,
    // while the waker it calls still exists.
    std::unique_ptr<CurlHttpClient> client_ = std::make_unique<CurlHttpClient>(waker_.function());
};

TEST_F(CurlHttpClientTest, PostsHeadersAndJsonAndReturnsStatusAndBody) {
    LoopbackHttpServer server([](const LoopbackHttpServer::Request&) {
        return Reply{.status = 201, .body = R"({"data":{"SessionTicket":"t-1"}})"};
    });
    // The two escaped bytes are the UTF-8 form of one accented letter, so the body also covers
    // text beyond ASCII.
    const nlohmann::json body = {{"TitleId", "A1B2"}, {"Name", "Ann\xc3\xa9"}};
    const HttpResponse response = fetch(HttpRequest::json(
        server.url("/Client/Login"), body, {{"X-Authorization", "secret-token"}, {"X-Empty", ""}}));

    EXPECT_EQ(response.error, HttpError::kNone) << response.message;
    EXPECT_EQ(response.status, 201);
    EXPECT_TRUE(response.ok());
    ASSERT_TRUE(response.json_body().has_value());
    EXPECT_EQ((*response.json_body())["data"]["SessionTicket"], "t-1");

    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].target, "/Client/Login");
    EXPECT_EQ(seen[0].header("X-Authorization"), "secret-token");
    // libcurl takes a header written as "Name:" with nothing after it as a wish to leave that
    // header out, so an empty value has to be handed over in another form to arrive.
    EXPECT_EQ(seen[0].header("X-Empty"), "");
    EXPECT_EQ(seen[0].header("Content-Type"), "application/json");
    // libcurl can add "Expect: 100-continue" to a POST of its own accord; none may show up here.
    EXPECT_EQ(seen[0].header("Expect"), std::nullopt);
    // Compared as parsed JSON, so the order of keys and the spacing do not matter.
    EXPECT_EQ(nlohmann::json::parse(seen[0].body), body);
    EXPECT_FALSE(client_->busy());
}

// `error` tells only whether an answer came. A 302 or 500 is one, with its status and body kept,
// while ok() is false for the redirect.
TEST_F(CurlHttpClientTest, ErrorStatusesAreAnswersAndRedirectsAreNotFollowed) {
    LoopbackHttpServer server([](const LoopbackHttpServer::Request& r) {
        if (r.target == "/moved") {
            return Reply{.status = 302, .headers = {{"Location", "/elsewhere"}}};
        }
        return Reply{.status = 500, .body = "{\"error\":\"ServiceUnavailable\"}"};
    });
    const HttpResponse moved = fetch(plain(server.url("/moved")));
    EXPECT_EQ(moved.error, HttpError::kNone) << moved.message;
    EXPECT_EQ(moved.status, 302);
    EXPECT_FALSE(moved.ok());

    const HttpResponse broken = fetch(plain(server.url("/broken")));
    EXPECT_EQ(broken.status, 500);
    EXPECT_TRUE(broken.answered());
    EXPECT_EQ(broken.body, "{\"error\":\"ServiceUnavailable\"}");

    const auto seen = server.requests();
    // Had the redirect been followed, "/elsewhere" would be the second request and the count would
    // be 3.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].target, "/broken");
}

TEST_F(CurlHttpClientTest, AnAnswerLongerThanTheRequestAllowsIsANetworkError) {
    LoopbackHttpServer server([](const LoopbackHttpServer::Request&) {
        return Reply{.status = 200, .body = std::string(64 * 1024, 'x')};
    });
    HttpRequest small = plain(server.url("/big"));
    // The answer is 65536 bytes long, so a limit of 1000 is passed early. The outcome is then an
    // error and not a shortened body, even though the server said 200.
    small.max_body_bytes = 1000;
    const HttpResponse refused = fetch(small);
    EXPECT_EQ(refused.error, HttpError::kNetwork) << refused.message;
    EXPECT_FALSE(refused.answered());

    HttpRequest enough = plain(server.url("/big"));
    // Exactly the length of the answer, which shows that the limit itself is still allowed.
    enough.max_body_bytes = 64 * 1024;
    EXPECT_EQ(fetch(enough).body.size(), 64U * 1024U) << "up to the limit is taken";
}

TEST_F(CurlHttpClientTest, TimesOutWhenTheServerNeverAnswers) {
    LoopbackHttpServer server(
        [](const LoopbackHttpServer::Request&) { return Reply{.hold = true}; });
    // The server takes the request and holds back its reply, so the 300 ms run out while waiting.
    // The status stays 0 because none was received.
    const HttpResponse response = fetch(plain(server.url("/slow"), 300ms));
    EXPECT_EQ(response.error, HttpError::kTimeout) << response.message;
    EXPECT_EQ(response.status, 0);
    EXPECT_FALSE(response.message.empty());
    // The request did arrive, so the time ran out on the answer and not on the connection.
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(CurlHttpClientTest, ConnectionRefusedIsANetworkError) {
    std::string url;
    {
        // The inner scope ends the server before the request is made. Its address stays in `url`,
        // with nothing listening there any more.
        LoopbackHttpServer closed([](const LoopbackHttpServer::Request&) { return Reply{}; });
        url = closed.url("/gone");
    }
    const HttpResponse response = fetch(plain(url));
    EXPECT_EQ(response.error, HttpError::kNetwork);
    EXPECT_FALSE(response.answered());
}

TEST_F(CurlHttpClientTest, RefusesWithoutConnecting) {
    LoopbackHttpServer server([](const LoopbackHttpServer::Request&) { return Reply{}; });
    // Needed to write addresses that server.url() does not give: an IPv4-mapped IPv6 host, another
    // scheme, and no scheme at all.
    const std::string port = std::to_string(server.port());
    // Each of these would reach the server above if it were sent.
    std::vector<HttpRequest> refused = {
        plain("http://[::ffff:127.0.0.1]:" + port + "/mapped"),
        plain("ftp://127.0.0.1:" + port + "/scheme"),
        plain("127.0.0.1:" + port + "/no-scheme"),
        HttpRequest::json(server.url("/injected"), {}, {{"X-Token", "t\r\nX-Injected: 1"}}),
        HttpRequest::json(server.url("/bad-name"), {}, {{"X Token", "t"}}),
        HttpRequest::json(server.url("/nul"), {}, {{"X-Token", std::string("t\0u", 3)}}),
    };
    // The other three have a proper address but a bad header: a line break that would begin a
    // second header, a space in the name, and a NUL in the value, which the explicit length 3
    // keeps in the string.
    for (HttpRequest& request : refused) {
        // The trace copies the address now, before the request is moved into post().
        SCOPED_TRACE(request.url);
        std::optional<HttpResponse> outcome;
        client_->post(std::move(request), [&](const HttpResponse& r) { outcome = r; });
        EXPECT_FALSE(outcome.has_value());  // never inside post()
        client_->deliver();                 // decided at once: no round trip through the worker
        ASSERT_TRUE(outcome.has_value());
        EXPECT_EQ(outcome->error, HttpError::kRefused);
        EXPECT_FALSE(outcome->message.empty());
    }
    // The worker serves transfers in order, so a connection from any of the above would have
    // come in before this one.
    EXPECT_EQ(fetch(plain(server.url("/probe"))).status, 200);
    // One connection in all, the probe's, shows that the refused requests did not even connect.
    EXPECT_EQ(server.connections(), 1);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].target, "/probe");
}

// Sets an environment variable for the life of the object and puts the old value back.
class ScopedEnv final {
  public:
    // The name is kept as a pointer and must live as long as the object, as the literals used here
    // do. The old value is copied, because the text getenv() points to may change with setenv(). A
    // null `value` removes the variable.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    // A variable that was not set before is removed again and not left as an empty one, which
    // programs may read differently.
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    // A copy would put the old value back a second time, perhaps over a later change.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(CurlHttpClientTest, LoopbackRequestsBypassProxiesFromTheEnvironment) {
    LoopbackHttpServer server([](const LoopbackHttpServer::Request&) { return Reply{}; });
    std::string dead_proxy;
    {
        LoopbackHttpServer closed([](const LoopbackHttpServer::Request&) { return Reply{}; });
        // The address of a server that is gone: a request sent through this proxy could not
        // connect, so a 200 proves it went directly.
        dead_proxy = closed.url("");
    }
    // Set while no transfer runs: the worker reads the environment only when it connects.
    const ScopedEnv lower("http_proxy", dead_proxy.c_str());
    const ScopedEnv all("ALL_PROXY", dead_proxy.c_str());
    // An exemption for localhost in the surrounding environment would let the test pass without
    // the client doing anything, so both spellings are removed.
    const ScopedEnv no_lower("no_proxy", nullptr);
    const ScopedEnv no_upper("NO_PROXY", nullptr);

    // By name, so that the host is resolved as well.
    const HttpResponse response =
        fetch(plain("http://localhost:" + std::to_string(server.port()) + "/direct"));
    EXPECT_EQ(response.status, 200) << response.message;
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(CurlHttpClientTest, CallbacksRunOnlyInsideDeliverOnTheCallingThread) {
    LoopbackHttpServer server([](const LoopbackHttpServer::Request&) { return Reply{}; });
    std::vector<std::thread::id> threads;
    client_->post(plain(server.url("/a")),
                  [&](const HttpResponse&) { threads.push_back(std::this_thread::get_id()); });
    // Busy from the moment of post(), whether or not the worker has started.
    EXPECT_TRUE(client_->busy());

    ASSERT_TRUE(waker_.wait_beyond(0, 5s));  // the worker has finished the transfer
    EXPECT_TRUE(threads.empty());
    // A finished transfer still counts as busy until its callback has been delivered.
    EXPECT_TRUE(client_->busy());
    client_->deliver();
    ASSERT_EQ(threads.size(), 1u);
    EXPECT_EQ(threads[0], std::this_thread::get_id());
    EXPECT_FALSE(client_->busy());
}

TEST_F(CurlHttpClientTest, DeliversInCompletionOrder) {
    LoopbackHttpServer server([](const LoopbackHttpServer::Request& r) {
        // The reply's body is its own target, so the log of bodies shows the order of delivery.
        return Reply{.body = r.target, .delay = r.target == "/slow" ? 200ms : 0ms};
    });
    std::vector<std::string> order;
    const auto note = [&](const HttpResponse& r) { order.push_back(r.body); };
    client_->post(plain(server.url("/slow")), note);
    // Makes sure the slow transfer is under way before the fast one is posted. "/fast" can then
    // come first only if both run side by side.
    ASSERT_TRUE(server.wait_for_requests(1, 5s));
    client_->post(plain(server.url("/fast")), note);
    ASSERT_TRUE(pump_until([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"/fast", "/slow"}));
}

TEST_F(CurlHttpClientTest, CancelledRequestsAreNeverCalledBack) {
    LoopbackHttpServer server(
        [](const LoopbackHttpServer::Request& r) { return Reply{.hold = r.target == "/held"}; });
    int cancelled_calls = 0;
    const auto count = [&](const HttpResponse&) { ++cancelled_calls; };

    // Cancelled while the server holds it.
    const RequestId held = client_->post(plain(server.url("/held"), 2s), count);
    ASSERT_TRUE(server.wait_for_requests(1, 5s));
    client_->cancel(held);
    EXPECT_FALSE(client_->busy());

    // Cancelled after its answer arrived but before it was delivered.
    const int wakes = waker_.count();
    const RequestId answered = client_->post(plain(server.url("/answered")), count);
    // Only waits and does not deliver, which leaves the answer queued inside the client when
    // cancel() comes.
    ASSERT_TRUE(waker_.wait_beyond(wakes, 5s));
    client_->cancel(answered);

    // Cancelled before the worker saw it.
    client_->cancel(client_->post(plain(server.url("/early")), count));

    // A full round through the worker and deliver() gives a callback that wrongly survived the
    // chance to run before the counter is checked.
    EXPECT_EQ(fetch(plain(server.url("/probe"))).status, 200);
    EXPECT_EQ(cancelled_calls, 0);
    EXPECT_FALSE(client_->busy());
}

// Destroys the client with requests in different stages: one finished but undelivered, three held
// by the server, and one just posted.
TEST_F(CurlHttpClientTest, DestroyedWithRequestsInFlightDropsThemSilently) {
    LoopbackHttpServer server([](const LoopbackHttpServer::Request& r) {
        return Reply{.hold = r.target != "/answered"};
    });
    int calls = 0;
    const auto count = [&](const HttpResponse&) { ++calls; };
    const int wakes = waker_.count();
    client_->post(plain(server.url("/answered")), count);
    ASSERT_TRUE(waker_.wait_beyond(wakes, 5s));  // finished, never delivered
    for (int i = 0; i < 3; ++i) client_->post(plain(server.url("/held"), 10s), count);
    // Four requests: the answered one and the three held. With them at the server, the transfers
    // are truly in flight.
    ASSERT_TRUE(server.wait_for_requests(4, 5s));
    client_->post(plain(server.url("/unsent")), count);  // maybe not even started

    // The counter outlives the client, so a callback run during the destruction would show in the
    // check below.
    client_.reset();
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace lumenta
