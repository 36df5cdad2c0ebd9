#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// lumenta-server run as a child process of a test: started on 127.0.0.1 with a free port, its
// address read from its first line, killed with SIGKILL when the test asks or ends, and by the
// kernel when the test process itself dies (PR_SET_PDEATHSIG), so that none outlives a test.
namespace lumenta::server::testing {

class ServerProcess final {
  public:
    // Starts the program with `--db db_url --listen 127.0.0.1:0` and the extra arguments, and
    // waits up to 30 s for its address. On failure `address()` is empty and `error()` says why.
    ServerProcess(const std::string& db_url, const std::vector<std::string>& extra);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    const std::string& address() const { return address_; }
    const std::string& host() const { return host_; }
    int port() const { return port_; }
    const std::string& error() const { return error_; }

    // SIGKILL, then waits for the process to end.
    void kill_now();
    // SIGTERM, then waits up to 30 s (SIGKILL after that); the exit code, or -1.
    int stop();

  private:
    pid_t pid_ = -1;
    int out_fd_ = -1;
    std::string address_;
    std::string host_;
    int port_ = 0;
    std::string error_;
};

}  // namespace lumenta::server::testing
