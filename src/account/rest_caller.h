#pragma once

#include <chrono>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "net/http_client.h"

namespace lumenta {

// Where the backend's REST calls go and how long each may take.
struct BackendAddress {
    // The client endpoint, such as "https://backend.example" (no trailing path); the REST
    // paths are appended to it.
    std::string endpoint;
    // The title id every login carries.
    std::string title_id;
    // The limit of each call, connecting included.
    std::chrono::milliseconds timeout{10000};
};

// Sends the account's REST calls: POSTs of JSON to the endpoint, with the token header when
// given, each with the address's time-out. Keeps the ids of the calls in flight and cancels
// them when it goes, so that no answer reaches an owner that is gone. Event thread only.
class RestCaller final {
  public:
    // REQUIRES: `http` outlives the caller.
    RestCaller(HttpClient& http, BackendAddress address);
    ~RestCaller();
    RestCaller(const RestCaller&) = delete;
    RestCaller& operator=(const RestCaller&) = delete;

    // Posts `body` to the endpoint followed by `path`; `token`, when not empty, goes in the
    // token header. `done` receives the outcome once, on the event thread.
    void post(std::string_view path, const nlohmann::json& body, const std::string& token,
              std::function<void(const HttpResponse&)> done);

    const BackendAddress& address() const { return address_; }

  private:
    HttpClient* http_;
    BackendAddress address_;
    std::vector<RequestId> in_flight_;
};

}  // namespace lumenta
