#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"

namespace lumenta {

// A shared library of this project opened at run time, for code whose libraries the game should
// not load until it is used (the game's own server, printing). Closed when the object goes:
// whatever came out of it (objects, threads, functions) must be gone by then.
class LoadableModule final {
  public:
    LoadableModule() = default;
    ~LoadableModule();
    LoadableModule(LoadableModule&& other) noexcept;
    LoadableModule& operator=(LoadableModule&& other) noexcept;
    LoadableModule(const LoadableModule&) = delete;
    LoadableModule& operator=(const LoadableModule&) = delete;

    // Where a module's file is looked for, in order: beside the running program, then in the
    // folder the build put the modules in (test programs live in folders of their own).
    static std::vector<std::filesystem::path> search_dirs();

    // Opens `file_name` from the first of `dirs` (search_dirs() when empty) that holds it.
    // not_found when none does; io_error with the loader's reason when the file cannot load.
    static Status open(std::string_view file_name, LoadableModule& out,
                       const std::vector<std::filesystem::path>& dirs = {});

    bool is_open() const { return handle_ != nullptr; }
    const std::filesystem::path& path() const { return path_; }

    // The address of an exported function, cast to its type; null when there is none.
    template <typename Fn>
    Fn function(const char* name) const {
        return reinterpret_cast<Fn>(symbol(name));
    }

  private:
    void* symbol(const char* name) const;
    void close();

    void* handle_ = nullptr;
    std::filesystem::path path_;
};

}  // namespace lumenta
