#pragma once

#include <curl/curl.h>

#include <memory>

namespace lumenta {

// libcurl, opened when the first request is made rather than linked: with its TLS, resolver
// and compression libraries it is some thirty shared objects, which would otherwise all be
// loaded before the first frame while most sessions send nothing for a while, or nothing at
// all. Only its headers are used at build time. The functions are the library's own; a null
// library (open() failed) is never handed out.
struct CurlLibrary final {
    // The library with every function the client uses, or null when it is missing or lacks
    // one of them.
    static std::unique_ptr<const CurlLibrary> open();
    ~CurlLibrary();
    CurlLibrary(const CurlLibrary&) = delete;
    CurlLibrary& operator=(const CurlLibrary&) = delete;

    CURLcode (*global_init)(long flags) = nullptr;
    void (*global_cleanup)() = nullptr;
    CURL* (*easy_init)() = nullptr;
    void (*easy_cleanup)(CURL* easy) = nullptr;
    CURLcode (*easy_setopt)(CURL* easy, CURLoption option, ...) = nullptr;
    CURLcode (*easy_getinfo)(CURL* easy, CURLINFO info, ...) = nullptr;
    const char* (*easy_strerror)(CURLcode code) = nullptr;
    CURLM* (*multi_init)() = nullptr;
    CURLMcode (*multi_cleanup)(CURLM* multi) = nullptr;
    CURLMcode (*multi_add_handle)(CURLM* multi, CURL* easy) = nullptr;
    CURLMcode (*multi_remove_handle)(CURLM* multi, CURL* easy) = nullptr;
    CURLMcode (*multi_perform)(CURLM* multi, int* running) = nullptr;
    CURLMcode (*multi_poll)(CURLM* multi, curl_waitfd extra[], unsigned int extra_count,
                            int timeout_ms, int* ready) = nullptr;
    CURLMcode (*multi_wakeup)(CURLM* multi) = nullptr;
    CURLMsg* (*multi_info_read)(CURLM* multi, int* left) = nullptr;
    const char* (*multi_strerror)(CURLMcode code) = nullptr;
    curl_slist* (*slist_append)(curl_slist* list, const char* line) = nullptr;
    void (*slist_free_all)(curl_slist* list) = nullptr;
    CURLU* (*url_new)() = nullptr;
    void (*url_cleanup)(CURLU* url) = nullptr;
    CURLUcode (*url_get)(const CURLU* url, CURLUPart part, char** out,
                         unsigned int flags) = nullptr;
    CURLUcode (*url_set)(CURLU* url, CURLUPart part, const char* text,
                         unsigned int flags) = nullptr;
    void (*free_string)(void* p) = nullptr;

  private:
    CurlLibrary() = default;
    void* handle_ = nullptr;
};

}  // namespace lumenta
