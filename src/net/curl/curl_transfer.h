#pragma once

#include <memory>
#include <string>
#include <variant>

#include "net/curl/checked_url.h"
#include "net/curl/curl_handles.h"
#include "net/http_types.h"

namespace lumenta {

// One POST on a libcurl easy handle. It owns everything libcurl reads or writes during the
// transfer (handle, parsed URL, header list, request body, answer buffer), so it never moves:
// it lives behind a unique_ptr. Made on the event thread, then driven by the worker only.
//
// The handle is set up for: the checked URL only, http and https only, no redirects, HTTPS
// certificates and host names verified, no proxy for loopback hosts, the request's time-out,
// no signals, nothing printed.
class CurlTransfer final {
  public:
    // A ready transfer, or the refusal or failure to deliver in its place. REQUIRES:
    // url.allowed(). Headers whose name is not an HTTP token or whose value holds CR, LF or
    // NUL are refused, since they would inject lines into the request. `lib` outlives it.
    static std::variant<std::unique_ptr<CurlTransfer>, HttpResponse> create(const CurlLibrary& lib,
                                                                            RequestId id,
                                                                            HttpRequest request,
                                                                            CheckedUrl url);

    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    RequestId id() const { return id_; }
    CURL* handle() const { return easy_.get(); }

    // The outcome once libcurl reports the transfer done with `result`.
    HttpResponse finish(CURLcode result);

  private:
    CurlTransfer(const CurlLibrary& lib, RequestId id, HttpRequest request, CheckedUrl url);
    bool configure();
    static std::size_t on_data(char* data, std::size_t size, std::size_t count, void* self);

    const CurlLibrary* lib_;
    RequestId id_;
    HttpRequest request_;
    CheckedUrl url_;
    CurlEasyPtr easy_;
    CurlSlistPtr headers_;
    std::string received_;
    // The answer passed the request's max_answer_bytes; set by on_data.
    bool too_large_ = false;
    char error_[CURL_ERROR_SIZE] = {};
};

}  // namespace lumenta
