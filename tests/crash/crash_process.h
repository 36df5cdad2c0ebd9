#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace lumenta::testing {

// How a child process ended.
struct ChildEnd {
    bool signalled = false;
    int signal = 0;
    int exit_code = -1;
};

// Runs `program` with `args` in a child process, its output streams thrown away, and waits
// for it (30 seconds at most; then it is killed).
ChildEnd run_child(const std::string& program, const std::vector<std::string>& args);

// The names of the files in `folder`, sorted.
std::vector<std::string> files_in(const std::filesystem::path& folder);

}  // namespace lumenta::testing
