#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "net/http_client.h"

namespace lumenta {

// Sends support requests to the support desk: a POST of the request's JSON text to
// "/api/v2/requests.json" of the desk's host (the setting `supportDeskHost`, such as
// "https://help.example.org"). Nothing is retried; the caller hears whether the desk took the
// request. While the host is empty, or there is no HTTP client, nothing is sent.
class SupportDesk final {
  public:
    static constexpr std::string_view kHostSetting = "supportDeskHost";

    // `http` may be null; it must outlive the desk otherwise.
    SupportDesk(HttpClient* http, std::string host) : http_(http), host_(std::move(host)) {}

    // The address requests go to; "" while no host is set.
    std::string url() const;
    // Builds the request (see support_request::build) and posts it; `done` later hears, on the
    // event thread, whether the desk answered with success (a 2xx status). Returns false, and
    // never calls `done`, when nothing was sent because no desk is configured.
    bool sendFeedback(std::string_view message, std::string_view email,
                      const std::optional<std::string>& backend_id,
                      std::function<void(bool taken)> done = {});

  private:
    HttpClient* http_;
    std::string host_;
};

}  // namespace lumenta
