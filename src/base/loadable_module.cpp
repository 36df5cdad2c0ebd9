/*
 * Finds a shared library in an ordered list of folders, loads it and owns the loader's handle
 * until the module is destroyed or takes over another. Opening fills a module passed in by the
 * caller, and function lookups go through its handle, so a closed module yields null. Moves leave
 * a null handle behind, so one dlopen is not matched by two dlclose calls.
 */
#include "base/loadable_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <system_error>
#include <utility>

namespace lumenta {

LoadableModule::~LoadableModule() {
    close();
}

LoadableModule::LoadableModule(LoadableModule&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), path_(std::move(other.path_)) {}

LoadableModule& LoadableModule::operator=(LoadableModule&& other) noexcept {
    if (this != &other) {
        close();
        handle_ = std::exchange(other.handle_, nullptr);
        path_ = std::move(other.path_);
    }
    return *this;
}

void LoadableModule::close() {
    if (handle_ != nullptr) ::dlclose(handle_);
    handle_ = nullptr;
}

std::vector<std::filesystem::path> LoadableModule::search_dirs() {
    std::vector<std::filesystem::path> dirs;
    std::array<char, 4096> buffer{};
    // readlink writes no terminating zero, so the string is built from the returned length.
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n > 0) {
        dirs.push_back(
            std::filesystem::path(std::string(buffer.data(), static_cast<std::size_t>(n)))
                .parent_path());
    }
#ifdef LUMENTA_MODULE_DIR
    dirs.emplace_back(LUMENTA_MODULE_DIR);
#endif
    return dirs;
}

Status LoadableModule::open(std::string_view file_name, LoadableModule& out,
                            const std::vector<std::filesystem::path>& dirs) {
    const std::vector<std::filesystem::path> where = dirs.empty() ? search_dirs() : dirs;
    for (const auto& dir : where) {
        const std::filesystem::path path = dir / file_name;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        // RTLD_NOW reports unresolved functions here instead of at their first call. A file that
        // is found but cannot load ends the search; later folders are not tried.
        void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            const char* why = ::dlerror();
            return Status::io_error("cannot load " + path.string() + ": " +
                                    (why != nullptr ? why : "unknown reason"));
        }
        // Closed only after the new load succeeded, so a failed open leaves `out` as it was.
        out.close();
        out.handle_ = handle;
        out.path_ = path;
        return Status::success();
    }
    return Status::not_found(std::string(file_name) + " is not beside the game");
}

void* LoadableModule::symbol(const char* name) const {
    return handle_ != nullptr ? ::dlsym(handle_, name) : nullptr;
}

}  // namespace lumenta
