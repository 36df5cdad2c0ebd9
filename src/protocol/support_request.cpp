/*
 * Builds the support request document that a contact form sends, and reads such a document back.
 * make fills a Request, to_json nests its fields, and build chains the two; parse walks the same
 * nesting inwards and returns nothing as soon as a required part is missing or mistyped. No state
 * is kept between calls. The e-mail rule is applied in make alone, so parse takes any string as an
 * address.
 */
#include "protocol/support_request.h"

#include <nlohmann/json.hpp>

namespace lumenta::support_request {
namespace {

bool ascii_alnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// One or more characters of `text` from `pos` for which `ok` holds; returns the end.
template <typename Pred>
std::size_t run(std::string_view text, std::size_t pos, Pred ok) {
    while (pos < text.size() && ok(text[pos])) ++pos;
    // Equals `pos` when nothing matched, which is how the callers recognise an empty part.
    return pos;
}

}  // namespace

bool is_valid_email(std::string_view text) {
    const std::size_t local_end = run(text, 0, [](char c) { return ascii_alnum(c) || c == '.'; });
    if (local_end == 0 || local_end >= text.size() || text[local_end] != '@') return false;
    const std::size_t name_begin = local_end + 1;
    const std::size_t name_end = run(text, name_begin, ascii_alnum);
    // The size test has to come before the index, since the run may have reached the end of the
    // text.
    if (name_end == name_begin || name_end >= text.size() || text[name_end] != '.') return false;
    const std::size_t suffix_begin = name_end + 1;
    const std::size_t suffix_end = run(text, suffix_begin, ascii_alnum);
    return suffix_end > suffix_begin && suffix_end == text.size();
}

Request make(std::string_view message, std::string_view email,
             const std::optional<std::string>& backend_id) {
    Request r;
    if (is_valid_email(email)) {
        r.requester_name = std::string(email);
        r.requester_email = std::string(email);
    } else {
        r.requester_name = std::string(kAnonymousName);
    }
    r.subject = std::string(kSubjectPrefix);
    r.subject += backend_id && !backend_id->empty() ? *backend_id : std::string(kNoBackendId);
    r.subject += kSubjectSuffix;
    r.body = std::string(message);
    return r;
}

nlohmann::json to_json(const Request& request) {
    nlohmann::json requester = {{"name", request.requester_name}};
    // The key is left out rather than set to null, because parse rejects an "email" that is not a
    // string.
    if (request.requester_email) requester["email"] = *request.requester_email;
    return {{"request",
             {{"requester", std::move(requester)},
              {"subject", request.subject},
              {"comment", {{"body", request.body}}}}}};
}

std::optional<Request> parse(const nlohmann::json& document) {
    const auto object_at = [](const nlohmann::json& j, const char* key) -> const nlohmann::json* {
        if (!j.is_object()) return nullptr;
        const auto it = j.find(key);
        // The pointer refers into the caller's document; nothing is copied until the Request is
        // filled.
        return it != j.end() && it->is_object() ? &*it : nullptr;
    };
    const auto text_at = [](const nlohmann::json& j, const char* key) -> const std::string* {
        const auto it = j.find(key);
        return it != j.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
    };
    const nlohmann::json* request = object_at(document, "request");
    if (request == nullptr) return std::nullopt;
    const nlohmann::json* requester = object_at(*request, "requester");
    const nlohmann::json* comment = object_at(*request, "comment");
    if (requester == nullptr || comment == nullptr) return std::nullopt;
    const std::string* name = text_at(*requester, "name");
    const std::string* subject = text_at(*request, "subject");
    const std::string* body = text_at(*comment, "body");
    if (name == nullptr || subject == nullptr || body == nullptr) return std::nullopt;
    Request r{*name, std::nullopt, *subject, *body};
    // An absent address is allowed, but one of the wrong type fails the whole parse.
    if (requester->contains("email")) {
        const std::string* email = text_at(*requester, "email");
        if (email == nullptr) return std::nullopt;
        r.requester_email = *email;
    }
    return r;
}

nlohmann::json build(std::string_view message, std::string_view email,
                     const std::optional<std::string>& backend_id) {
    return to_json(make(message, email, backend_id));
}

}  // namespace lumenta::support_request
