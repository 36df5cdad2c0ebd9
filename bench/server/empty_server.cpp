// The floor of the server's stack for bench/server/run.py: the same HTTP library, built the
// same way and with as many request threads as lumenta-server, answering a POST of JSON with a
// fixed success answer and doing nothing else. Whatever lumenta-server's calls cost beyond
// this program's is the server's own work.
//
//   empty_server [--listen HOST:PORT] [--threads N] [--max-seconds S]
//
// It listens on loopback only, prints the address it took on its first line, and stops on
// SIGTERM or SIGINT, or by itself after --max-seconds (default 900).
#include <httplib.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

std::atomic<bool> g_stop{false};

void on_signal(int /*sig*/) {
    g_stop = true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string host = "127.0.0.1";
    int port = 0;
    std::size_t threads = 16;
    long max_seconds = 900;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        const std::string value = argv[i + 1];
        if (key == "--listen") {
            const auto colon = value.rfind(':');
            host = value.substr(0, colon);
            port = std::atoi(value.substr(colon + 1).c_str());
        } else if (key == "--threads") {
            threads = static_cast<std::size_t>(std::max(1, std::atoi(value.c_str())));
        } else if (key == "--max-seconds") {
            max_seconds = std::atol(value.c_str());
        } else {
            std::fprintf(stderr,
                         "usage: empty_server [--listen HOST:PORT] [--threads N] "
                         "[--max-seconds S]\n");
            return 2;
        }
    }
    if (host != "127.0.0.1" && host != "::1" && host != "localhost") {
        std::fprintf(stderr, "empty_server: listens on loopback only\n");
        return 2;
    }

    httplib::Server server;
    server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    // Without it, a small answer written in two pieces waits for the client's delayed ACK.
    server.set_tcp_nodelay(true);
    server.set_payload_max_length(64 * 1024);
    server.Post("/empty", [](const httplib::Request& /*req*/, httplib::Response& res) {
        res.set_content(R"({"code":200,"status":"OK","data":{}})", "application/json");
    });
    const int bound = port == 0 ? server.bind_to_any_port(host) : port;
    if (port != 0 && !server.bind_to_port(host, port)) {
        std::fprintf(stderr, "empty_server: cannot listen on %s:%d\n", host.c_str(), port);
        return 1;
    }
    if (bound <= 0) {
        std::fprintf(stderr, "empty_server: cannot listen on %s\n", host.c_str());
        return 1;
    }
    std::printf("%s:%d\n", host.c_str(), bound);
    std::fflush(stdout);

    struct sigaction action {};
    action.sa_handler = on_signal;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    std::thread watcher([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(max_seconds);
        while (!g_stop && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        server.stop();
    });
    server.listen_after_bind();
    g_stop = true;
    watcher.join();
    return 0;
}
