/*
 * Runs the server program as a child on a port chosen by the kernel and reads the address from its
 * first line of output. The constructor returns only when that address is known or the start has
 * failed, in which case it leaves a message in `error_` instead of throwing. After that, stop()
 * ends the child politely and kill_now() by force; both clear `pid_`, which marks that no child is
 * left.
 */
#include "server/server_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace lumenta::server::testing {

ServerProcess::ServerProcess(const std::string& db_url, const std::vector<std::string>& extra) {
    std::vector<std::string> args = {LUMENTA_SERVER_PROGRAM, "--db", db_url, "--listen",
                                     "127.0.0.1:0"};
    // The extra arguments come last, after the database and the address.
    args.insert(args.end(), extra.begin(), extra.end());
    int fds[2];
    if (pipe(fds) != 0) {
        error_ = "pipe failed";
        return;
    }
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ < 0) {
        error_ = "fork failed";
        return;
    }
    if (pid_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(127);
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        std::vector<char*> argv;
        // The strings were built before the fork, so the child only collects pointers to them.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(fds[1]);
    out_fd_ = fds[0];
    // The first line is the address; later output is not read (the pipe's buffer is plenty
    // for what the server prints on stdout).
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{out_fd_, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char buf[256];
        // One read may bring more than the first line; only the part before the first newline is
        // used.
        const ssize_t n = read(out_fd_, buf, sizeof buf);
        if (n <= 0) break;
        line.append(buf, static_cast<std::size_t>(n));
    }
    const auto end = line.find('\n');
    if (end == std::string::npos) {
        error_ = "lumenta-server printed no address: " + line;
        kill_now();
        return;
    }
    address_ = line.substr(0, end);
    const auto colon = address_.rfind(':');
    host_ = address_.substr(0, colon);
    port_ = std::atoi(address_.substr(colon + 1).c_str());
}

ServerProcess::~ServerProcess() {
    kill_now();
    if (out_fd_ >= 0) close(out_fd_);
}

// Does nothing without a child, so it can be called repeatedly and after stop().
void ServerProcess::kill_now() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

// Gives the exit status, or -1 if there is no child, a signal ended it, or it had to be killed
// after 30 s.
int ServerProcess::stop() {
    if (pid_ <= 0) return -1;
    ::kill(pid_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        const pid_t r = waitpid(pid_, &status, WNOHANG);
        if (r == pid_) {
            // Cleared as soon as the child is collected, so that the destructor cannot signal a
            // reused pid.
            pid_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill_now();
    return -1;
}

}  // namespace lumenta::server::testing
