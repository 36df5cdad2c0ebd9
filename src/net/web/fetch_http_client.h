#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>

#include "net/http_client.h"

namespace lumenta {

// The HTTP client of the browser build, over the browser's fetch. The browser calls back on
// the page's one thread between frames; answers wait in a queue until `deliver`, as the other
// clients' do. The same URL policy as elsewhere: HTTPS anywhere, plain HTTP to this machine.
class FetchHttpClient final : public HttpClient {
  public:
    FetchHttpClient() = default;
    ~FetchHttpClient() override;

    RequestId post(HttpRequest request, HttpCallback callback) override;
    void cancel(RequestId id) override;
    void deliver() override;
    bool busy() const override { return !waiting_.empty(); }

    // The browser's answer to request `id` (called from the JavaScript half).
    void finished(std::uint64_t id, int status, int error, std::string body);

  private:
    std::uint64_t next_ = 1;
    std::map<std::uint64_t, HttpCallback> waiting_;
    std::deque<std::pair<std::uint64_t, HttpResponse>> done_;
};

}  // namespace lumenta
