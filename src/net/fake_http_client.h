#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "net/completion_queue.h"
#include "net/http_client.h"

namespace lumenta {

// An HttpClient for tests: it records every request and answers only when the test says so.
// Outcomes go out through deliver() in the order the test gave them, as with the real client.
// No URL policy is applied and nothing touches the network.
class FakeHttpClient final : public HttpClient {
  public:
    struct Posted {
        RequestId id;
        HttpRequest request;
    };

    FakeHttpClient() = default;

    RequestId post(HttpRequest request, HttpCallback callback) override;
    void cancel(RequestId id) override;
    void deliver() override { queue_.deliver(); }
    bool busy() const override { return queue_.busy(); }

    // Every request posted so far, oldest first, answered or not.
    const std::vector<Posted>& requests() const { return posted_; }
    // The ids of the requests that have neither an outcome nor been cancelled, oldest first.
    std::vector<RequestId> pending() const;
    // The request posted under `id`; nullptr for unknown ids.
    const HttpRequest* request(RequestId id) const;
    // True when `id` was cancelled by the code under test.
    bool cancelled(RequestId id) const;

    // Gives a pending request its outcome, delivered by the next deliver(). Each returns false
    // (and does nothing) when `id` is not pending.
    bool answer(RequestId id, HttpResponse response);
    bool answer(RequestId id, int status, std::string body);
    bool answer_json(RequestId id, int status, const nlohmann::json& body);
    bool fail(RequestId id, HttpError error, std::string message = "fake failure");
    bool time_out(RequestId id) { return fail(id, HttpError::kTimeout, "timed out"); }

  private:
    CompletionQueue queue_;
    std::vector<Posted> posted_;
    std::vector<RequestId> pending_;
    std::vector<RequestId> cancelled_;
};

}  // namespace lumenta
