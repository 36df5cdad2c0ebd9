/*
 * Signs in once and then sends requests that carry the token from that sign-in. load posts the
 * login, and on_login checks the answer, stores the token, player id and display name, and reports
 * the outcome through notices. The token is the gate for what follows: while it is empty,
 * consumeItem, getUserInventory and post_signed refuse without posting. Answers go through the
 * answer_json helpers, so a malformed one ends in an error notice and not in an exception.
 */
#include "account/backend_client.h"

#include <nlohmann/json.hpp>

#include "account/answer_json.h"
#include "protocol/backend_calls.h"

namespace lumenta {
namespace calls = backend_calls;
using nlohmann::json;

BackendClient::BackendClient(HttpClient& http, BackendAddress address, std::string custom_id,
                             NoticeHandler on_notice, LogHandler on_log)
    : rest_(http, std::move(address)),
      custom_id_(std::move(custom_id)),
      on_notice_(std::move(on_notice)),
      on_log_(std::move(on_log)) {}

void BackendClient::notify(const BackendNotice& notice) const {
    if (on_notice_) on_notice_(notice);
}

void BackendClient::load() {
    if (loaded_) return;
    // Set before the request goes out and not reset on failure, so a failed sign-in is not retried
    // by calling load again.
    loaded_ = true;
    calls::LoginRequest login;
    login.kind = calls::LoginKind::kCustomId;
    login.id = custom_id_;
    login.TitleId = rest_.address().title_id;
    login.CreateAccount = true;
    rest_.post(calls::kLoginWithCustomId, calls::to_json(login), {},
               [this](const HttpResponse& response) { on_login(response); });
}

void BackendClient::on_login(const HttpResponse& response) {
    // No answer at all: the client could not reach its backend, so it never initialised. An
    // answer refused for its size did come from the backend: it counts as nonsense below.
    if (!response.answered() && response.error != HttpError::kTooLarge) {
        notify(BackendNotice::of(BackendNoticeType::kInit, true));
        return;
    }
    notify(BackendNotice::of(BackendNoticeType::kInit, false));

    const auto body = answer_json::object_body(response);
    // data and the pointers derived from it point into body, which has to stay in scope until the
    // last read below.
    const json* data = body ? answer_json::success_data(*body) : nullptr;
    const json* entity = data != nullptr ? answer_json::object_at(*data, "EntityToken") : nullptr;
    auto token = entity != nullptr ? answer_json::text_at(*entity, "EntityToken") : std::nullopt;
    auto id = data != nullptr ? answer_json::text_at(*data, "OlvarId") : std::nullopt;
    // Both the token and the player id are needed. Nothing has been stored yet, so a partial
    // answer leaves the client signed out.
    if (!token || token->empty() || !id || id->empty()) {
        notify(BackendNotice::of(BackendNoticeType::kAuth, true));
        return;
    }
    // The fields are stored before the "auth" notice, so a handler can call consumeItem or
    // getUserInventory straight from it.
    token_ = std::move(*token);
    user_id_ = std::move(*id);
    display_name_ = answer_json::text_at(*data, "DisplayName").value_or("");
    const json* payload = answer_json::object_at(*data, "InfoResultPayload");
    BackendNotice auth = BackendNotice::of(BackendNoticeType::kAuth, false);
    auth.InfoResultPayload =
        payload != nullptr ? AccountRecord::from_payload(*payload) : AccountRecord{};
    if (on_log_) on_log_({"backEnd_login"});
    notify(auth);
}

void BackendClient::consumeItem(const std::string& item_instance_id) {
    if (!signed_in()) {
        notify(BackendNotice::of(BackendNoticeType::kConsumeItem, true));
        return;
    }
    // nlohmann reads a list of pairs that each start with a text as an object, so this is
    // {"ItemInstanceId": ..., "ConsumeCount": 1}.
    const json body = {{"ItemInstanceId", item_instance_id}, {"ConsumeCount", 1}};
    rest_.post(calls::kConsumeItem, body, token_, [this](const HttpResponse& response) {
        const auto answer = answer_json::object_body(response);
        const json* data = answer ? answer_json::success_data(*answer) : nullptr;
        auto id = data != nullptr ? answer_json::text_at(*data, "ItemInstanceId") : std::nullopt;
        const auto left =
            data != nullptr ? answer_json::whole_at(*data, "RemainingUses") : std::nullopt;
        // left is tested for presence, not for its value: an answer with 0 uses left is a success.
        if (!id || !left) {
            notify(BackendNotice::of(BackendNoticeType::kConsumeItem, true));
            return;
        }
        BackendNotice used = BackendNotice::of(BackendNoticeType::kConsumeItem, false);
        used.ItemInstanceId = std::move(*id);
        used.RemainingUses = *left;
        notify(used);
    });
}

void BackendClient::post_signed(std::string_view path, const json& body,
                                std::function<void(const HttpResponse&)> done) {
    if (!signed_in()) {
        // done runs here before post_signed returns, so the caller must be ready for its callback
        // before making the call.
        done(HttpResponse::failure(HttpError::kRefused, "not signed in"));
        return;
    }
    rest_.post(path, body, token_, std::move(done));
}

void BackendClient::getUserInventory() {
    if (!signed_in()) {
        notify(BackendNotice::of(BackendNoticeType::kGetUserInventory, true));
        return;
    }
    rest_.post(
        calls::kGetUserInventory, json::object(), token_, [this](const HttpResponse& response) {
            const auto answer = answer_json::object_body(response);
            const json* data = answer ? answer_json::success_data(*answer) : nullptr;
            if (data == nullptr) {
                notify(BackendNotice::of(BackendNoticeType::kGetUserInventory, true));
                return;
            }
            BackendNotice notice = BackendNotice::of(BackendNoticeType::kGetUserInventory, false);
            // A success without an "Inventory" array leaves the field unset and is not an error;
            // an empty array gives an empty list. The handler can tell the two apart.
            if (const json* list = answer_json::array_at(*data, "Inventory")) {
                notice.Inventory = AccountRecord::items_of(*list);
            }
            notify(notice);
        });
}

}  // namespace lumenta
