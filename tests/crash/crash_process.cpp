/*
 * Runs a program in a child process and tells how it ended, and lists a folder's file names so
 * that a test can check what the child left. The argument and environment arrays are built before
 * fork, so the child only redirects its streams and calls execve. The parent then polls until the
 * child ends or the deadline passes, and turns the wait status into a ChildEnd.
 */
#include "crash/crash_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string_view>
#include <thread>

namespace lumenta::testing {

namespace {

// The child's environment: this one, with the address sanitizer (where the child is built
// with it) told to leave the fatal signals to the crash reporter under test and not to look
// for leaks in a process that dies on purpose.
std::vector<std::string> child_environment() {
    constexpr std::string_view kAsan = "ASAN_OPTIONS=";
    std::string asan(kAsan);
    std::vector<std::string> out;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string_view entry(*e);
        if (entry.substr(0, kAsan.size()) == kAsan) {
            // Options already set stay in front: "ASAN_OPTIONS=a=1" becomes
            // "ASAN_OPTIONS=a=1:handle_segv=0:...". The sanitizer takes the last value of a
            // repeated option, so the ones added here win.
            asan = std::string(entry) + ":";
        } else {
            out.emplace_back(entry);
        }
    }
    asan +=
        "handle_segv=0:handle_sigbus=0:handle_sigill=0:handle_sigfpe=0:handle_abort=0:"
        "allow_user_segv_handler=1:detect_leaks=0:abort_on_error=0";
    out.push_back(asan);
    return out;
}

}  // namespace

ChildEnd run_child(const std::string& program, const std::vector<std::string>& args) {
    std::vector<std::string> owned{program};
    owned.insert(owned.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of `owned`, which must not change from here until execve.
    for (std::string& a : owned) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment = child_environment();
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execve(program.c_str(), argv.data(), envp.data());
        // Reached only when execve fails. _exit skips the exit handlers and stream buffers copied
        // from the test process.
        _exit(127);
    }
    ChildEnd end;
    if (pid < 0) return end;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // Reaps the killed child, so a time-out normally shows as signalled by SIGKILL.
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (WIFSIGNALED(status)) {
        end.signalled = true;
        end.signal = WTERMSIG(status);
    } else if (WIFEXITED(status)) {
        end.exit_code = WEXITSTATUS(status);
    }
    return end;
}

std::vector<std::string> files_in(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // A folder that is missing or can't be read gives an empty list, not an exception.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace lumenta::testing
