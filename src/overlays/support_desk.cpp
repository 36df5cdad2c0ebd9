#include "overlays/support_desk.h"

#include <nlohmann/json.hpp>

#include "protocol/support_request.h"

namespace lumenta {

std::string SupportDesk::url() const {
    std::string base = host_;
    while (!base.empty() && (base.back() == '/' || base.back() == ' ')) base.pop_back();
    while (!base.empty() && base.front() == ' ') base.erase(base.begin());
    if (base.empty()) return {};
    return base + std::string(support_request::kPath);
}

bool SupportDesk::sendFeedback(std::string_view message, std::string_view email,
                               const std::optional<std::string>& backend_id) {
    const std::string target = url();
    if (http_ == nullptr || target.empty()) return false;
    // The answer is not read: a failed request goes unnoticed, as the form has closed already.
    http_->post(HttpRequest::json(target, support_request::build(message, email, backend_id)),
                [](const HttpResponse&) {});
    return true;
}

}  // namespace lumenta
