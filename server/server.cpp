// The HTTP layer: the only file that sees the HTTP library.
#include "server/server.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <httplib.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <thread>

#include "protocol/backend_calls.h"
#include "server/cors.h"

namespace lumenta::server {
namespace {

// Bodies above this get 413 before they are read whole.
constexpr std::size_t kMaxBody = std::size_t{64} * 1024;
// Connections waiting to be accepted.
constexpr int kListenBacklog = 1024;

std::string_view strip(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The local port of a socket, or -1 when it has none.
int local_port(int fd) {
    sockaddr_storage address{};
    socklen_t size = sizeof address;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) return -1;
    if (address.ss_family == AF_INET) {
        return ntohs(reinterpret_cast<const sockaddr_in*>(&address)->sin_port);
    }
    if (address.ss_family == AF_INET6) {
        return ntohs(reinterpret_cast<const sockaddr_in6*>(&address)->sin6_port);
    }
    return -1;
}

// How a connection is known both to the HTTP library (a request's peer address and port) and to
// its socket: "ADDRESS PORT".
std::string connection_key(const std::string& address, int port) {
    return address + " " + std::to_string(port);
}

// The key of a socket's peer, or "" when it has none.
std::string peer_key(int fd) {
    sockaddr_storage address{};
    socklen_t size = sizeof address;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) return "";
    char host[NI_MAXHOST];
    char port[NI_MAXSERV];
    // The same form as the HTTP library gives a request's peer.
    if (getnameinfo(reinterpret_cast<sockaddr*>(&address), size, host, sizeof host, port,
                    sizeof port, NI_NUMERICHOST | NI_NUMERICSERV) != 0) {
        return "";
    }
    return connection_key(host, std::atoi(port));
}

// Ends the reading side of every connection this process accepted on `port` that is not in
// `busy`. Such a connection waits for its next request: it sees the end at once and closes.
// Busy ones are left alone (the library checks that a connection can still be read before it
// writes an answer); they close by themselves after their answer, as the listening loop has
// stopped. The library keeps no list of its connections, so they are found among the process's
// open files: sockets whose local port is the listening port and that have a peer. Reading is
// shut, the descriptor never closed, so a number that a connection's thread closes and reuses
// meanwhile is at worst another socket whose reading ends, never someone else's file.
void shut_idle_connections(int port, const std::set<std::string>& busy) {
    DIR* fds = opendir("/proc/self/fd");
    if (fds == nullptr) return;
    const int own = dirfd(fds);
    while (const dirent* entry = readdir(fds)) {
        char* end = nullptr;
        const long number = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || number == own) continue;
        const int fd = static_cast<int>(number);
        struct stat info {};
        if (fstat(fd, &info) != 0 || !S_ISSOCK(info.st_mode) || local_port(fd) != port) continue;
        const std::string key = peer_key(fd);
        if (key.empty() || busy.contains(key)) continue;
        ::shutdown(fd, SHUT_RD);
    }
    closedir(fds);
}

}  // namespace

bool is_loopback_host(const std::string& host) {
    if (host == "localhost" || host == "::1" || host == "[::1]") return true;
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    return false;
}

std::string client_address(const std::string& peer, const std::string& forwarded_for,
                           const std::vector<std::string>& trusted_proxies) {
    const auto trusted = [&](std::string_view a) {
        return std::find(trusted_proxies.begin(), trusted_proxies.end(), a) !=
               trusted_proxies.end();
    };
    if (forwarded_for.empty() || !trusted(peer)) return peer;
    std::string_view rest = forwarded_for;
    std::string found = peer;
    // From the right: each hop that is a trusted proxy passes on to the address before it.
    while (!rest.empty()) {
        const auto comma = rest.rfind(',');
        const std::string_view hop =
            strip(comma == std::string_view::npos ? rest : rest.substr(comma + 1));
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(0, comma);
        if (hop.empty()) continue;
        found = std::string(hop);
        if (!trusted(hop)) break;
    }
    return found;
}

class Server::Impl {
  public:
    ListenOptions listen;
    ServerSettings settings;
    CorsPolicy cors{{}, ""};
    std::unique_ptr<Store> store;
    Definitions definitions;
    Definitions::LoadReport definitions_report;
    CountryLookup countries;
    std::unique_ptr<Backend> backend;
    std::unique_ptr<httplib::Server> http;
    std::thread thread;
    int port = 0;
    std::mutex mutex;
    std::condition_variable stopped_cv;
    bool stopped = false;
    // The connections with a request between its headers and the end of its answer, by
    // connection_key. A stop leaves them to finish.
    std::mutex busy_mutex;
    std::set<std::string> busy;

    void begin_request(const httplib::Request& req) {
        std::lock_guard lock(busy_mutex);
        busy.insert(connection_key(req.remote_addr, req.remote_port));
    }
    void end_request(const httplib::Request& req) {
        std::lock_guard lock(busy_mutex);
        busy.erase(connection_key(req.remote_addr, req.remote_port));
    }

    void serve(const httplib::Request& req, httplib::Response& res) {
        const auto started = std::chrono::steady_clock::now();
        BackendRequest request;
        request.path = req.path;
        request.body = req.body;
        const std::string header(backend_calls::kTokenHeader);
        std::string token;
        if (req.has_header(header.c_str())) {
            token = req.get_header_value(header.c_str());
            request.token = token;
        }
        request.address = client_address(req.remote_addr, req.get_header_value("X-Forwarded-For"),
                                         settings.trusted_proxies);
        BackendReply reply;
        try {
            reply = backend->handle(request);
        } catch (const std::exception& e) {
            // Nothing of the request is in the message: the failure is the server's own.
            std::fprintf(stderr, "lumenta-server: %s failed: %s\n", req.path.c_str(), e.what());
            reply = Backend::error_reply(500, "the server failed on this request");
        }
        res.status = reply.status;
        res.set_content(reply.body, "application/json");
        if (settings.access_log) {
            const auto us = std::chrono::duration_cast<std::chrono::microseconds>(
                                std::chrono::steady_clock::now() - started)
                                .count();
            std::fprintf(stderr, "%s POST %s %d %lld us\n", request.address.c_str(),
                         req.path.c_str(), res.status, static_cast<long long>(us));
        }
    }
};

Server::Server(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Server::~Server() {
    stop();
}

Status Server::start(const ListenOptions& listen, std::unique_ptr<Store> store,
                     ServerSettings settings, std::unique_ptr<Server>& out, Backend::Clock clock) {
    if (store == nullptr) return Status::invalid_argument("no store");
    const bool tls = !listen.tls_cert.empty() || !listen.tls_key.empty();
    if (tls && (listen.tls_cert.empty() || listen.tls_key.empty())) {
        return Status::invalid_argument("TLS needs both a certificate and a key");
    }
    if (!tls && !listen.allow_plain_http && !is_loopback_host(listen.host)) {
        return Status::invalid_argument(
            "plain HTTP is served on loopback only; give --tls-cert and --tls-key, or "
            "--allow-plain-http when a proxy in front terminates TLS");
    }
    auto impl = std::make_unique<Impl>();
    impl->listen = listen;
    impl->settings = std::move(settings);
    impl->cors =
        CorsPolicy(impl->settings.allowed_origins, std::string(backend_calls::kTokenHeader));
    impl->store = std::move(store);
    const std::string folder = impl->settings.definitions_folder.empty()
                                   ? shipped_definitions_folder()
                                   : impl->settings.definitions_folder;
    impl->definitions_report = impl->definitions.load(folder);
    for (const auto& problem : impl->definitions_report.problems) {
        std::fprintf(stderr, "lumenta-server: definitions: %s\n", problem.c_str());
    }
    // A missing country database is not fatal: every country is then "NA".
    const auto open_country = [&](const std::string& path, bool v6) {
        if (path.empty()) return;
        Status s = v6 ? impl->countries.open("", path) : impl->countries.open(path, "");
        if (!s.ok()) std::fprintf(stderr, "lumenta-server: %s\n", s.message().c_str());
    };
    open_country(impl->settings.geoip_database, false);
    open_country(impl->settings.geoip_database_v6, true);

    impl->backend = std::make_unique<Backend>(*impl->store, impl->settings, impl->definitions,
                                              &impl->countries, std::move(clock));
    if (Status s = impl->backend->start(); !s.ok()) return s;

    if (tls) {
        auto https =
            std::make_unique<httplib::SSLServer>(listen.tls_cert.c_str(), listen.tls_key.c_str());
        if (!https->is_valid()) {
            return Status::invalid_argument("cannot use the TLS certificate and key given");
        }
        impl->http = std::move(https);
    } else {
        impl->http = std::make_unique<httplib::Server>();
    }
    httplib::Server& http = *impl->http;
    const int threads = impl->settings.threads;
    http.new_task_queue = [threads] {
        return new httplib::ThreadPool(static_cast<std::size_t>(threads));
    };
    http.set_payload_max_length(kMaxBody);
    // Answers are small: without this, each waits for the client's delayed acknowledgement.
    http.set_tcp_nodelay(true);
    http.set_keep_alive_max_count(10000);
    http.set_keep_alive_timeout(30);
    http.set_read_timeout(10);
    http.set_write_timeout(10);
    Impl* self = impl.get();
    // From the headers of a request to its answer written (the library calls its logger then),
    // the connection is busy, and a stop lets it finish.
    http.set_pre_routing_handler([self](const httplib::Request& req, httplib::Response&) {
        self->begin_request(req);
        return httplib::Server::HandlerResponse::Unhandled;
    });
    http.set_logger(
        [self](const httplib::Request& req, const httplib::Response&) { self->end_request(req); });
    http.Post(".*", [self](const httplib::Request& req, httplib::Response& res) {
        self->serve(req, res);
    });
    // Web pages of the configured origins may call from a browser: the browser's preflight
    // is answered here, and every answer carries the permission for such a page.
    http.Options(".*", [self](const httplib::Request& req, httplib::Response& res) {
        const auto [status, headers] = self->cors.preflight(
            req.get_header_value("Origin"), req.get_header_value("Access-Control-Request-Method"));
        res.status = status;
        for (const auto& [name, value] : headers) res.set_header(name, value);
    });
    http.set_post_routing_handler([self](const httplib::Request& req, httplib::Response& res) {
        if (req.method == "OPTIONS" || !req.has_header("Origin")) return;
        for (const auto& [name, value] :
             self->cors.answer_headers(req.get_header_value("Origin"))) {
            res.set_header(name, value);
        }
    });
    // Whatever the library answers by itself (unknown paths and methods, bodies too large,
    // malformed requests) gets the same envelope as the backend's own failures.
    http.set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
            if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
            const std::string message = res.status == 404   ? "no such call"
                                        : res.status == 413 ? "the body is larger than 64 KiB"
                                                            : "the request was refused";
            BackendReply reply = Backend::error_reply(res.status, message);
            res.set_content(reply.body, "application/json");
            return httplib::Server::HandlerResponse::Handled;
        }));

    // The library listens with a backlog of 5, which drops connections when many clients
    // connect at once; the socket it binds is noted here and given a real backlog below.
    // SO_REUSEPORT (the library's default) is left off, so that two servers never share a port.
    int bound_socket = -1;
    http.set_socket_options([&bound_socket](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        bound_socket = sock;
    });

    std::string host = listen.host;
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    }
    if (listen.port == 0) {
        impl->port = http.bind_to_any_port(host);
        if (impl->port < 0) return Status::io_error("cannot listen on " + listen.host);
    } else {
        if (!http.bind_to_port(host, listen.port)) {
            return Status::io_error("cannot listen on " + listen.host + ":" +
                                    std::to_string(listen.port));
        }
        impl->port = listen.port;
    }
    if (bound_socket >= 0) {
        int listening = 0;
        socklen_t size = sizeof listening;
        if (getsockopt(bound_socket, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) == 0 &&
            listening == 1) {
            ::listen(bound_socket, kListenBacklog);
        }
    }
    impl->thread = std::thread([self] {
        self->http->listen_after_bind();
        std::lock_guard lock(self->mutex);
        self->stopped = true;
        self->stopped_cv.notify_all();
    });
    // Until the listening loop runs, a stop would not reach it; start returns once it does.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!http.is_running()) {
        bool ended = false;
        {
            std::lock_guard lock(self->mutex);
            ended = self->stopped;
        }
        if (ended || std::chrono::steady_clock::now() > deadline) {
            http.stop();
            impl->thread.join();
            return Status::io_error("the listening loop did not start");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    out.reset(new Server(std::move(impl)));
    return Status::success();
}

int Server::port() const {
    return impl_->port;
}

std::string Server::address() const {
    const std::string& host = impl_->listen.host;
    const bool v6 = host.find(':') != std::string::npos && host.front() != '[';
    return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(impl_->port);
}

bool Server::tls() const {
    return !impl_->listen.tls_cert.empty();
}

void Server::stop() {
    if (!impl_ || !impl_->http) return;
    // The listening socket closes first, so no connection comes after the ones shut below.
    impl_->http->stop();
    // The library's keep-alive wait does not watch for a stop: without this, a client holding
    // an idle connection would keep the stop waiting for the whole keep-alive timeout.
    if (impl_->thread.joinable()) {
        std::set<std::string> busy;
        {
            std::lock_guard lock(impl_->busy_mutex);
            busy = impl_->busy;
        }
        shut_idle_connections(impl_->port, busy);
    }
    // The listening thread ends once every connection's thread has finished its request.
    if (impl_->thread.joinable()) impl_->thread.join();
}

void Server::wait() {
    std::unique_lock lock(impl_->mutex);
    impl_->stopped_cv.wait(lock, [&] { return impl_->stopped; });
}

Store& Server::store() {
    return *impl_->store;
}

const Definitions::LoadReport& Server::definitions_report() const {
    return impl_->definitions_report;
}

}  // namespace lumenta::server
