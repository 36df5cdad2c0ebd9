// Answer bodies of the backend and the support desk, read as the account code reads them: the
// bounded JSON reader, then checked look-ups of the fields it needs. Any body is read or
// refused, never a crash, and a body over the request's bound never reaches the reader.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "base/bounded_json.h"
#include "net/fake_http_client.h"

namespace {

// A text field at `path`, the way the account code looks one up: types checked at each step.
const std::string* text_at(const nlohmann::json& root, std::initializer_list<const char*> path) {
    const nlohmann::json* node = &root;
    for (const char* key : path) {
        if (!node->is_object()) return nullptr;
        const auto it = node->find(key);
        if (it == node->end()) return nullptr;
        node = &*it;
    }
    return node->is_string() ? &node->get_ref<const std::string&>() : nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string body(reinterpret_cast<const char*>(data), size);
    lumenta::FakeHttpClient client;
    lumenta::HttpRequest request;
    request.url = "https://api.example.com/Client/LoginWithCustomID";
    request.max_answer_bytes = 4096;
    lumenta::HttpResponse seen;
    const auto id = client.post(request, [&seen](const lumenta::HttpResponse& r) { seen = r; });
    (void)client.answer(id, 200, body);
    client.deliver();
    if (body.size() > request.max_answer_bytes) {
        if (seen.error != lumenta::HttpError::kTooLarge || !seen.body.empty()) std::abort();
    } else if (seen.body != body) {
        std::abort();
    }

    if (const auto parsed = seen.json_body()) {
        (void)text_at(*parsed, {"data", "SessionTicket"});
        (void)text_at(*parsed, {"data", "PlayFabId"});
        (void)text_at(*parsed, {"data", "FunctionResult", "definition"});
        (void)text_at(*parsed, {"error"});
        (void)text_at(*parsed, {"errorMessage"});
    }
    nlohmann::json members;
    std::vector<std::string> bad;
    if (lumenta::read_json_object_members(body, members, bad).ok() && !members.is_object())
        std::abort();
    return 0;
}
