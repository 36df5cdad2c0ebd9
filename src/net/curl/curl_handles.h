#pragma once

#include <curl/curl.h>

#include <memory>

namespace lumenta {

// Move-only owners of libcurl handles; each frees only a non-null handle. libcurl spells its
// easy and multi handles as plain `void`, so every kind has its own deleter.
struct CurlEasyDeleter {
    void operator()(CURL* p) const { curl_easy_cleanup(p); }
};
struct CurlMultiDeleter {
    void operator()(CURLM* p) const { curl_multi_cleanup(p); }
};
struct CurlSlistDeleter {
    void operator()(curl_slist* p) const { curl_slist_free_all(p); }
};
struct CurlUrlDeleter {
    void operator()(CURLU* p) const { curl_url_cleanup(p); }
};
struct CurlStringDeleter {
    void operator()(char* p) const { curl_free(p); }
};

using CurlEasyPtr = std::unique_ptr<CURL, CurlEasyDeleter>;
using CurlMultiPtr = std::unique_ptr<CURLM, CurlMultiDeleter>;
using CurlSlistPtr = std::unique_ptr<curl_slist, CurlSlistDeleter>;
using CurlUrlPtr = std::unique_ptr<CURLU, CurlUrlDeleter>;
using CurlStringPtr = std::unique_ptr<char, CurlStringDeleter>;

// Holds libcurl's process-wide state for as long as it lives. libcurl counts these, so every
// owner of curl handles may keep one; it must outlive those handles.
class CurlGlobal final {
  public:
    CurlGlobal() : ok_(curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK) {}
    ~CurlGlobal() {
        if (ok_) curl_global_cleanup();
    }
    CurlGlobal(const CurlGlobal&) = delete;
    CurlGlobal& operator=(const CurlGlobal&) = delete;

    // False when libcurl could not start; transfers then fail as network errors.
    bool ok() const { return ok_; }

  private:
    bool ok_;
};

}  // namespace lumenta
