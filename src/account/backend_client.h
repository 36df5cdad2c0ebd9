#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "account/backend_notice.h"
#include "account/rest_caller.h"

namespace lumenta {

// The backend client, the component the hub keeps as `backEnd`. Once loaded it signs the
// player in by itself (a login with the install's own id) and reports, in this order, "init"
// (with an error when no answer came: the backend is down or unreachable, and then nothing
// more) and, when the backend answered, "auth" (with an error when the answer was not a good
// sign-in). It then uses the items of the account on request, each answered by one notice.
// Event thread only; every call is answered later, never inside the call, except a request
// made before the sign-in, which is refused at once with an error notice.
class BackendClient final {
  public:
    using NoticeHandler = std::function<void(const BackendNotice&)>;
    using LogHandler = std::function<void(const BackendLogEvent&)>;

    // REQUIRES: `http` outlives the client. `custom_id` is the id the account is found by.
    BackendClient(HttpClient& http, BackendAddress address, std::string custom_id,
                  NoticeHandler on_notice, LogHandler on_log = {});

    // Starts the sign-in. Only the first call does anything.
    void load();

    // Uses one use of the owned item `item_instance_id`: a "consumeItem" notice follows.
    void consumeItem(const std::string& item_instance_id);
    // Reads the player's inventory: a "getUserInventory" notice follows.
    void getUserInventory();

    // Posts `body` to the backend path `path` as the signed-in player (with the token), for
    // calls of other services (crash reports); `done` receives the outcome. Before the sign-in
    // it receives a refusal at once.
    void post_signed(std::string_view path, const nlohmann::json& body,
                     std::function<void(const HttpResponse&)> done);

    // The backend player id of the sign-in; "" before it.
    const std::string& userId() const { return user_id_; }
    // The display name the backend gave the player; "" when it gave none.
    const std::string& displayName() const { return display_name_; }
    bool signed_in() const { return !token_.empty(); }

  private:
    void on_login(const HttpResponse& response);
    void notify(const BackendNotice& notice) const;

    RestCaller rest_;
    std::string custom_id_;
    NoticeHandler on_notice_;
    LogHandler on_log_;
    bool loaded_ = false;
    // The entity token of the sign-in: a secret, sent only in the token header.
    std::string token_;
    std::string user_id_;
    std::string display_name_;
};

}  // namespace lumenta
