/*
 * Checks the fake client that replaces the network in other tests, where the test itself supplies
 * each outcome. A posted request is recorded and stays pending until it is answered, timed out or
 * cancelled. An answer only queues its outcome, and deliver() runs the callbacks in the order the
 * answers were given. The tests also cover what happens when a callback posts again or throws.
 */
#include "net/fake_http_client.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace lumenta {
namespace {

// Posts a request whose callback notes "<name>:<status or error>" in `log`.
RequestId post_logged(FakeHttpClient& client, std::vector<std::string>& log,
                      const std::string& name) {
    // The log is captured by reference and must exist whenever deliver() may run the callback. The
    // name is copied, because callers pass literals whose temporary strings end with this call.
    // Typical notes are "b:404" and "a:timeout".
    return client.post(
        HttpRequest::json("https://api.example.com/" + name, {{"n", name}}),
        [&log, name](const HttpResponse& r) {
            log.push_back(name + ":" +
                          (r.error == HttpError::kNone ? std::to_string(r.status)
                                                       : std::string(http_error_name(r.error))));
        });
}

TEST(FakeHttpClient, RecordsRequestsAndDeliversInAnswerOrder) {
    FakeHttpClient client;
    std::vector<std::string> log;
    const RequestId a = post_logged(client, log, "a");
    const RequestId b = post_logged(client, log, "b");
    const RequestId c = post_logged(client, log, "c");

    ASSERT_EQ(client.requests().size(), 3u);
    EXPECT_EQ(client.requests()[1].id, b);
    EXPECT_EQ(client.request(b)->url, "https://api.example.com/b");
    EXPECT_EQ(client.request(b)->header("Content-Type"), "application/json");
    EXPECT_EQ(client.request(RequestId{999}), nullptr);
    EXPECT_EQ(client.pending(), (std::vector<RequestId>{a, b, c}));

    // Answered in the order c, a although posted as a, b, c, so the log shows which of the two
    // orders counts.
    EXPECT_TRUE(client.answer(c, 200, "{}"));
    EXPECT_TRUE(client.time_out(a));
    EXPECT_FALSE(client.answer(a, 200, "{}"));  // already answered
    EXPECT_TRUE(log.empty());                   // nothing runs before deliver()
    client.deliver();
    EXPECT_EQ(log, (std::vector<std::string>{"c:200", "a:timeout"}));
    // "b" has no answer yet, which keeps the client busy and leaves it alone in pending().
    EXPECT_TRUE(client.busy());
    EXPECT_EQ(client.pending(), (std::vector<RequestId>{b}));

    EXPECT_TRUE(client.answer_json(b, 404, {{"error", "NotFound"}}));
    client.deliver();
    // With nothing new queued, a second call must not repeat "b:404".
    client.deliver();
    EXPECT_EQ(log, (std::vector<std::string>{"c:200", "a:timeout", "b:404"}));
    EXPECT_FALSE(client.busy());
}

TEST(FakeHttpClient, CancelledRequestIsNeverCalledBack) {
    FakeHttpClient client;
    std::vector<std::string> log;
    const RequestId waiting = post_logged(client, log, "waiting");
    const RequestId answered = post_logged(client, log, "answered");
    ASSERT_TRUE(client.answer(answered, 200, ""));

    client.cancel(waiting);
    client.cancel(answered);  // its answer is in, but not delivered yet
    // An id that was never given out is ignored.
    client.cancel(RequestId{999});
    // A cancelled request can no longer be answered, and the result says so.
    EXPECT_FALSE(client.answer(waiting, 200, ""));
    client.deliver();

    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(client.cancelled(waiting));
    EXPECT_TRUE(client.cancelled(answered));
    EXPECT_FALSE(client.busy());
}

TEST(FakeHttpClient, OutcomesArrivingDuringDeliverWaitForTheNextOne) {
    FakeHttpClient client;
    std::vector<std::string> log;
    // Posts and answers another request while deliver() is running. That outcome is not part of
    // the current round, so callbacks that keep posting cannot hold deliver() in an endless loop.
    const RequestId first = client.post(HttpRequest{}, [&](const HttpResponse&) {
        log.push_back("first");
        const RequestId again = post_logged(client, log, "again");
        client.answer(again, 200, "");
    });
    client.answer(first, 200, "");

    client.deliver();
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    client.deliver();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "again:200"}));
}

TEST(FakeHttpClient, ThrowingCallbackLeavesLaterOutcomesQueued) {
    FakeHttpClient client;
    std::vector<std::string> log;
    const RequestId bad =
        client.post(HttpRequest{}, [](const HttpResponse&) { throw std::runtime_error("boom"); });
    const RequestId good = post_logged(client, log, "good");
    // Answered first, so the throwing callback stands ahead of the good one in the queue.
    client.answer(bad, 200, "");
    client.answer(good, 200, "");

    // The exception passes through to the caller and ends the round before "good" has its turn.
    EXPECT_THROW(client.deliver(), std::runtime_error);
    EXPECT_TRUE(log.empty());
    // Does not throw again: the failed outcome was used up by the first call, and only "good" was
    // left.
    client.deliver();
    EXPECT_EQ(log, (std::vector<std::string>{"good:200"}));
    EXPECT_FALSE(client.busy());
}

}  // namespace
}  // namespace lumenta
