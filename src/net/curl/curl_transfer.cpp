#include "net/curl/curl_transfer.h"

#include <algorithm>
#include <string_view>

namespace lumenta {
namespace {

// The characters RFC 9110 allows in a header name.
bool is_token(std::string_view name) {
    constexpr std::string_view kExtra = "!#$%&'*+-.^_`|~";
    return !name.empty() && std::all_of(name.begin(), name.end(), [&](char c) {
        const auto u = static_cast<unsigned char>(c);
        return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') ||
               kExtra.find(c) != std::string_view::npos;
    });
}

bool is_safe_value(std::string_view value) {
    return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

HttpError error_of(CURLcode result) {
    switch (result) {
        case CURLE_OK:
            return HttpError::kNone;
        case CURLE_OPERATION_TIMEDOUT:
            return HttpError::kTimeout;
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
            return HttpError::kRefused;
        case CURLE_ABORTED_BY_CALLBACK:
            return HttpError::kCancelled;
        case CURLE_FILESIZE_EXCEEDED:
            return HttpError::kTooLarge;
        default:
            return HttpError::kNetwork;
    }
}

}  // namespace

std::variant<std::unique_ptr<CurlTransfer>, HttpResponse> CurlTransfer::create(
    const CurlLibrary& lib, RequestId id, HttpRequest request, CheckedUrl url) {
    for (const auto& [name, value] : request.headers) {
        if (!is_token(name) || !is_safe_value(value)) {
            return HttpResponse::failure(HttpError::kRefused, "request header not allowed");
        }
    }
    std::unique_ptr<CurlTransfer> transfer(
        new CurlTransfer(lib, id, std::move(request), std::move(url)));
    if (!transfer->configure()) {
        return HttpResponse::failure(HttpError::kNetwork, "could not set up the transfer");
    }
    return transfer;
}

CurlTransfer::CurlTransfer(const CurlLibrary& lib, RequestId id, HttpRequest request,
                           CheckedUrl url)
    : lib_(&lib),
      id_(id),
      request_(std::move(request)),
      url_(std::move(url)),
      easy_(lib.easy_init(), CurlEasyDeleter{&lib}),
      headers_(nullptr, CurlSlistDeleter{&lib}) {}

bool CurlTransfer::configure() {
    CURL* easy = easy_.get();
    const auto setopt = lib_->easy_setopt;
    if (easy == nullptr || url_.handle() == nullptr) return false;

    // "Name:" would delete a header of libcurl's own and "Name;" is how libcurl sends an empty
    // value. An empty Expect stops libcurl waiting for "100 Continue" before larger bodies.
    curl_slist* list = nullptr;
    const auto append = [this, &list](const std::string& line) {
        curl_slist* next = lib_->slist_append(list, line.c_str());
        if (next == nullptr) return false;
        list = next;
        return true;
    };
    bool ok = true;
    for (const auto& [name, value] : request_.headers) {
        std::string line = name;
        line += value.empty() ? ";" : ": ";
        line += value;
        ok = ok && append(line);
    }
    ok = ok && append("Expect:");
    headers_.reset(list);
    if (!ok) return false;

    const long timeout_ms = std::max<long>(1, static_cast<long>(request_.timeout.count()));
    const auto body_size = static_cast<curl_off_t>(request_.body.size());
    const auto max_answer = static_cast<curl_off_t>(request_.max_answer_bytes);

    ok = setopt(easy, CURLOPT_CURLU, url_.handle()) == CURLE_OK &&
         setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
         setopt(easy, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK &&
         setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
         setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
         setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
         setopt(easy, CURLOPT_VERBOSE, 0L) == CURLE_OK &&
         setopt(easy, CURLOPT_TIMEOUT_MS, timeout_ms) == CURLE_OK &&
         setopt(easy, CURLOPT_POST, 1L) == CURLE_OK &&
         setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, body_size) == CURLE_OK &&
         setopt(easy, CURLOPT_POSTFIELDS, request_.body.data()) == CURLE_OK &&
         setopt(easy, CURLOPT_HTTPHEADER, headers_.get()) == CURLE_OK &&
         setopt(easy, CURLOPT_WRITEFUNCTION, &CurlTransfer::on_data) == CURLE_OK &&
         setopt(easy, CURLOPT_WRITEDATA, this) == CURLE_OK &&
         setopt(easy, CURLOPT_ERRORBUFFER, error_) == CURLE_OK &&
         // Refuses at once an answer whose announced length is too large; on_data catches the
         // rest (no length, or a length that lies).
         setopt(easy, CURLOPT_MAXFILESIZE_LARGE, max_answer) == CURLE_OK;
#if LIBCURL_VERSION_NUM >= 0x075700
    // Without this, ending a transfer that is still resolving its host (time-out, cancel,
    // shutdown) waits for the system resolver, which can take many seconds; with it the
    // resolver thread is left to finish and free itself.
    ok = ok && setopt(easy, CURLOPT_QUICK_EXIT, 1L) == CURLE_OK;
#endif
    // A proxy from the environment must not see traffic meant for this machine.
    if (ok && url_.loopback()) ok = setopt(easy, CURLOPT_PROXY, "") == CURLE_OK;
    return ok;
}

std::size_t CurlTransfer::on_data(char* data, std::size_t size, std::size_t count, void* self) {
    const std::size_t bytes = size * count;
    auto* transfer = static_cast<CurlTransfer*>(self);
    if (bytes > transfer->request_.max_answer_bytes - transfer->received_.size()) {
        transfer->too_large_ = true;
        return 0;  // a short count ends the transfer with a write error
    }
    try {
        transfer->received_.append(data, bytes);
        return bytes;
    } catch (...) {
        // Out of memory: a short count makes libcurl end the transfer with a write error.
        return 0;
    }
}

HttpResponse CurlTransfer::finish(CURLcode result) {
    if (too_large_ || result == CURLE_FILESIZE_EXCEEDED) {
        received_.clear();
        return HttpResponse::failure(
            HttpError::kTooLarge,
            "answer larger than " + std::to_string(request_.max_answer_bytes) + " bytes");
    }
    if (result != CURLE_OK) {
        std::string message = error_[0] != '\0' ? std::string(error_) : lib_->easy_strerror(result);
        return HttpResponse::failure(error_of(result), std::move(message));
    }
    long status = 0;
    lib_->easy_getinfo(easy_.get(), CURLINFO_RESPONSE_CODE, &status);
    return HttpResponse::answer(static_cast<int>(status), std::move(received_));
}

}  // namespace lumenta
