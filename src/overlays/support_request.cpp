/*
 * Builds the JSON body of a support request, naming the requester by email only when a
 * left-to-right scan accepts the whole address.
 */
#include "overlays/support_request.h"

namespace lumenta::support_request {
namespace {

// Compares ranges directly, so the answer does not depend on the locale, as that of std::isalnum
// does.
bool ascii_alnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// One or more characters of `text` from `pos` for which `ok` holds; returns the end.
template <typename Pred>
std::size_t run(std::string_view text, std::size_t pos, Pred ok) {
    while (pos < text.size() && ok(text[pos])) ++pos;
    // Equal to the starting `pos` when no character matched, which is how isValidEmail notices an
    // empty part.
    return pos;
}

}  // namespace

bool isValidEmail(std::string_view text) {
    const std::size_t local_end = run(text, 0, [](char c) { return ascii_alnum(c) || c == '.'; });
    if (local_end == 0 || local_end >= text.size() || text[local_end] != '@') return false;
    const std::size_t name_begin = local_end + 1;
    const std::size_t name_end = run(text, name_begin, ascii_alnum);
    if (name_end == name_begin || name_end >= text.size() || text[name_end] != '.') return false;
    const std::size_t suffix_begin = name_end + 1;
    const std::size_t suffix_end = run(text, suffix_begin, ascii_alnum);
    // The suffix must reach the end of the text: after the '@', "y.z" passes, while "y.z.w" stops
    // at its second dot and is refused.
    return suffix_end > suffix_begin && suffix_end == text.size();
}

nlohmann::json build(std::string_view message, std::string_view email,
                     const std::optional<std::string>& backend_id) {
    nlohmann::json requester = nlohmann::json::object();
    // An address that fails the check is left out of the request altogether, and the anonymous
    // name stands in for it.
    if (isValidEmail(email)) {
        requester["name"] = std::string(email);
        requester["email"] = std::string(email);
    } else {
        requester["name"] = std::string(kAnonymousName);
    }
    std::string subject(kSubjectPrefix);
    // An empty id is treated like an absent one: both put kNoBackendId between prefix and suffix.
    subject += backend_id && !backend_id->empty() ? *backend_id : std::string(kNoBackendId);
    subject += kSubjectSuffix;
    return {{"request",
             {{"requester", std::move(requester)},
              {"subject", std::move(subject)},
              {"comment", {{"body", std::string(message)}}}}}};
}

}  // namespace lumenta::support_request
