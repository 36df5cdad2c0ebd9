/*
 * Loads libcurl at run time and fills a table of function pointers from it, trying several file
 * names until one opens. Small helpers hide the difference between the Windows calls and the
 * dlopen family, so the loading logic is shared. The result is all or nothing: a caller gets a
 * library with every listed function bound, or null. The object owns the handle, so its pointers
 * are usable only while it lives.
 */
#include "net/curl/curl_library.h"

#include <initializer_list>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace lumenta {
namespace {

void* open_shared(const char* name) {
#if defined(_WIN32)
    return reinterpret_cast<void*>(LoadLibraryA(name));
#else
    // RTLD_NOW resolves the library's undefined functions at load time, so an unresolvable one
    // fails here and the next name is tried, rather than failing in the middle of a transfer.
    // RTLD_LOCAL keeps its symbols from satisfying libraries loaded later.
    return dlopen(name, RTLD_NOW | RTLD_LOCAL);
#endif
}

void close_shared(void* handle) {
#if defined(_WIN32)
    FreeLibrary(reinterpret_cast<HMODULE>(handle));
#else
    dlclose(handle);
#endif
}

void* symbol(void* handle, const char* name) {
#if defined(_WIN32)
    return reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(handle), name));
#else
    return dlsym(handle, name);
#endif
}

// Sets `out` to the function `name`; false when the library lacks it.
template <typename F>
bool bind(void* handle, const char* name, F& out) {
    // F is deduced from the field, so each pointer takes the signature declared there. Nothing
    // checks it against the library, so a field's declaration must match the function named.
    out = reinterpret_cast<F>(symbol(handle, name));
    return out != nullptr;
}

}  // namespace

std::unique_ptr<const CurlLibrary> CurlLibrary::open() {
    void* handle = nullptr;
    // The names of the library with its current interface (4) on each system, then the
    // development link.
    for (const char* name : {"libcurl.so.4", "libcurl-gnutls.so.4", "libcurl.so", "libcurl.4.dylib",
                             "libcurl.dylib", "libcurl-x64.dll", "libcurl.dll", "libcurl-4.dll"}) {
        handle = open_shared(name);
        // The first name that opens wins, even if a function turns out to be missing from it;
        // later names are not tried then.
        if (handle != nullptr) break;
    }
    if (handle == nullptr) return nullptr;
    // The constructor is private, which rules out make_unique.
    std::unique_ptr<CurlLibrary> lib(new CurlLibrary());
    // Stored before binding, so that the early return below also releases the handle.
    lib->handle_ = handle;
    // The chain stops at the first missing name: without curl_multi_poll, for example, the fields
    // bound after it stay null and the whole library is given up.
    const bool all = bind(handle, "curl_global_init", lib->global_init) &&
                     bind(handle, "curl_global_cleanup", lib->global_cleanup) &&
                     bind(handle, "curl_easy_init", lib->easy_init) &&
                     bind(handle, "curl_easy_cleanup", lib->easy_cleanup) &&
                     bind(handle, "curl_easy_setopt", lib->easy_setopt) &&
                     bind(handle, "curl_easy_getinfo", lib->easy_getinfo) &&
                     bind(handle, "curl_easy_strerror", lib->easy_strerror) &&
                     bind(handle, "curl_multi_init", lib->multi_init) &&
                     bind(handle, "curl_multi_cleanup", lib->multi_cleanup) &&
                     bind(handle, "curl_multi_add_handle", lib->multi_add_handle) &&
                     bind(handle, "curl_multi_remove_handle", lib->multi_remove_handle) &&
                     bind(handle, "curl_multi_perform", lib->multi_perform) &&
                     bind(handle, "curl_multi_poll", lib->multi_poll) &&
                     bind(handle, "curl_multi_wakeup", lib->multi_wakeup) &&
                     bind(handle, "curl_multi_info_read", lib->multi_info_read) &&
                     bind(handle, "curl_multi_strerror", lib->multi_strerror) &&
                     bind(handle, "curl_slist_append", lib->slist_append) &&
                     bind(handle, "curl_slist_free_all", lib->slist_free_all) &&
                     bind(handle, "curl_url", lib->url_new) &&
                     bind(handle, "curl_url_cleanup", lib->url_cleanup) &&
                     bind(handle, "curl_url_get", lib->url_get) &&
                     bind(handle, "curl_url_set", lib->url_set) &&
                     bind(handle, "curl_free", lib->free_string);
    if (!all) return nullptr;  // the destructor closes the library
    return lib;
}

CurlLibrary::~CurlLibrary() {
    // Closing can unmap the code behind the pointers, so every handle made through them must be
    // freed before this.
    if (handle_ != nullptr) close_shared(handle_);
}

}  // namespace lumenta
