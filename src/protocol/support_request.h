#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace lumenta {

// The support request that the contact form sends to the support desk, and the e-mail rule
// that decides whether it names the player. Shared by the game, which sends it, and by the
// server, which takes it in.
namespace support_request {

inline constexpr std::string_view kPath = "/api/v2/requests.json";
inline constexpr std::string_view kAnonymousName = "Anonymous customer";
inline constexpr std::string_view kSubjectPrefix = "feedback: ";
inline constexpr std::string_view kNoBackendId = "none";
inline constexpr std::string_view kSubjectSuffix = "_lumenta";

// True when the whole text is one or more ASCII letters, digits or dots, the at sign, one or
// more ASCII letters or digits, one dot, and one or more ASCII letters or digits.
bool is_valid_email(std::string_view text);

// One request as both sides hold it.
struct Request {
    std::string requester_name;
    std::optional<std::string> requester_email;
    std::string subject;
    std::string body;
    friend bool operator==(const Request&, const Request&) = default;
};

// The request of a player: the requester is the address when it is valid and "Anonymous
// customer" (without an e-mail) otherwise; the subject is "feedback: ", the backend id (or
// "none" when there is none or it is empty), then "_lumenta"; the body is the message as it is.
Request make(std::string_view message, std::string_view email,
             const std::optional<std::string>& backend_id);

// {"request": {"requester": {"name", ["email"]}, "subject", "comment": {"body"}}}.
nlohmann::json to_json(const Request& request);

// The request in such a document, or none when a field is missing or of the wrong type
// (fields the format does not know are ignored).
std::optional<Request> parse(const nlohmann::json& document);

// to_json(make(...)): what the contact form sends.
nlohmann::json build(std::string_view message, std::string_view email,
                     const std::optional<std::string>& backend_id);

}  // namespace support_request
}  // namespace lumenta
