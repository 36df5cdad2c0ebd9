#pragma once

#include <curl/curl.h>

#include <memory>

#include "net/curl/curl_library.h"

namespace lumenta {

// Move-only owners of libcurl handles; each frees only a non-null handle, with the function of
// the library that made it. libcurl spells its easy and multi handles as plain `void`, so
// every kind has its own deleter.
struct CurlEasyDeleter {
    const CurlLibrary* lib = nullptr;
    void operator()(CURL* p) const { lib->easy_cleanup(p); }
};
struct CurlMultiDeleter {
    const CurlLibrary* lib = nullptr;
    void operator()(CURLM* p) const { lib->multi_cleanup(p); }
};
struct CurlSlistDeleter {
    const CurlLibrary* lib = nullptr;
    void operator()(curl_slist* p) const { lib->slist_free_all(p); }
};
struct CurlUrlDeleter {
    const CurlLibrary* lib = nullptr;
    void operator()(CURLU* p) const { lib->url_cleanup(p); }
};
struct CurlStringDeleter {
    const CurlLibrary* lib = nullptr;
    void operator()(char* p) const { lib->free_string(p); }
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
    explicit CurlGlobal(const CurlLibrary& lib)
        : lib_(&lib), ok_(lib.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK) {}
    ~CurlGlobal() {
        if (ok_) lib_->global_cleanup();
    }
    CurlGlobal(const CurlGlobal&) = delete;
    CurlGlobal& operator=(const CurlGlobal&) = delete;

    // False when libcurl could not start; transfers then fail as network errors.
    bool ok() const { return ok_; }

  private:
    const CurlLibrary* lib_;
    bool ok_;
};

}  // namespace lumenta
