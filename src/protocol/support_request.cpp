#include "protocol/support_request.h"

#include <nlohmann/json.hpp>

namespace lumenta::support_request {
namespace {

bool ascii_alnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The characters an address's local part may hold besides letters, digits and dots.
constexpr std::string_view kLocalSpecials = "!#$%&'*+/=?^_`{|}~-";
// The longest address a mailbox can have.
constexpr std::size_t kMaxAddress = 254;
constexpr std::size_t kMaxLocalPart = 64;
constexpr std::size_t kMaxLabel = 63;

bool local_char(char c) {
    return ascii_alnum(c) || kLocalSpecials.find(c) != std::string_view::npos;
}

// Dot-separated pieces, none empty, each made of characters for which `ok` holds and at most
// `max_piece` long, and `last` holding for every piece.
template <typename Pred, typename Last>
bool dotted(std::string_view text, std::size_t max_piece, Pred ok, Last piece_ok) {
    std::size_t begin = 0;
    while (true) {
        const std::size_t dot = text.find('.', begin);
        const std::string_view piece = text.substr(
            begin, dot == std::string_view::npos ? std::string_view::npos : dot - begin);
        if (piece.empty() || piece.size() > max_piece || !piece_ok(piece)) return false;
        for (const char c : piece) {
            if (!ok(c)) return false;
        }
        if (dot == std::string_view::npos) return true;
        begin = dot + 1;
    }
}

}  // namespace

bool is_valid_email(std::string_view text) {
    if (text.size() > kMaxAddress) return false;
    const std::size_t at = text.find('@');
    if (at == std::string_view::npos) return false;
    const std::string_view local = text.substr(0, at);
    const std::string_view domain = text.substr(at + 1);
    if (local.size() > kMaxLocalPart) return false;
    const auto any_piece = [](std::string_view) { return true; };
    if (!dotted(local, kMaxLocalPart, local_char, any_piece)) return false;
    // A domain of two labels at least; a label never starts or ends with a hyphen.
    if (domain.find('.') == std::string_view::npos) return false;
    const auto label_char = [](char c) { return ascii_alnum(c) || c == '-'; };
    const auto label_ends = [](std::string_view label) {
        return label.front() != '-' && label.back() != '-';
    };
    return dotted(domain, kMaxLabel, label_char, label_ends);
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
