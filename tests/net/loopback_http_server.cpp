/*
 * Runs a poll loop on its own thread that accepts connections, gathers the bytes of each until a
 * whole request is in, asks the handler for a reply and sends it when it is due. Connections
 * belong to that thread alone. The recorded requests are shared with the test's thread under
 * mutex_, and received_ wakes whoever waits for them; stop_ and connections_ are atomic instead. A
 * connection carries at most one reply and is then closed.
 */
#include "net/loopback_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <stdexcept>

namespace lumenta::testing {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kLifetime = std::chrono::seconds(60);
// Bounds how long an idle loop takes to notice stop_ or a reply that has come due.
constexpr int kPollMs = 10;

// The size check comes first because std::equal reads as many characters from b as a has. The
// casts matter because std::tolower is undefined for negative char values.
bool same_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The sockets are non-blocking, so a full send buffer shows up as EAGAIN; this then waits up to a
// second for room and tries again. Other errors end the sending silently. MSG_NOSIGNAL keeps a
// peer that has gone away from killing the test process with SIGPIPE.
void send_all(int fd, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
        } else {
            pollfd out{fd, POLLOUT, 0};
            if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK) || ::poll(&out, 1, 1000) <= 0)
                return;
        }
    }
}

}  // namespace

// One accepted socket and its progress. It does not close fd itself, so the vector in serve() can
// move it about; serve() does the closing and marks the entry with -1.
struct LoopbackHttpServer::Connection {
    int fd = -1;
    std::string input;
    bool answered = false;  // a reply is scheduled or held
    bool hold = false;
    Clock::time_point reply_at;
    std::string reply;
};

std::optional<std::string> LoopbackHttpServer::Request::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (same_name(key, name)) return value;
    }
    return std::nullopt;
}

LoopbackHttpServer::LoopbackHttpServer(Handler handler) : handler_(std::move(handler)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, which getsockname() then writes back into address.
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    auto* raw = reinterpret_cast<sockaddr*>(&address);
    if (listener_ < 0 || ::bind(listener_, raw, sizeof(address)) != 0 ||
        ::listen(listener_, 16) != 0 || ::getsockname(listener_, raw, &length) != 0) {
        // The destructor does not run when a constructor throws, so the socket has to be closed
        // here.
        if (listener_ >= 0) ::close(listener_);
        throw std::runtime_error("loopback server: cannot listen on 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
    // Started last, because serve() uses listener_ at once.
    thread_ = std::thread([this] { serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    // The order matters: the thread polls listener_ until it is joined, so the descriptor may be
    // closed only afterwards.
    stop_ = true;
    thread_.join();
    ::close(listener_);
}

std::string LoopbackHttpServer::url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

bool LoopbackHttpServer::wait_for_requests(std::size_t count,
                                           std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    // The predicate is checked before waiting too, so requests that came in earlier count and a
    // wake-up that came too soon does not end the wait.
    return received_.wait_for(lock, limit, [&] { return requests_.size() >= count; });
}

void LoopbackHttpServer::serve() {
    const auto end_of_life = Clock::now() + kLifetime;
    std::vector<Connection> open;
    while (!stop_ && Clock::now() < end_of_life) {
        // Rebuilt each round: slot 0 is the listener and slot i + 1 belongs to open[i].
        std::vector<pollfd> fds{{listener_, POLLIN, 0}};
        for (const auto& c : open) fds.push_back({c.fd, POLLIN, 0});
        ::poll(fds.data(), fds.size(), kPollMs);

        if ((fds[0].revents & POLLIN) != 0) {
            const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd >= 0) {
                ++connections_;
                open.emplace_back().fd = fd;
            }
        }
        const auto now = Clock::now();
        for (std::size_t i = 0; i < open.size(); ++i) {
            Connection& c = open[i];
            bool keep = true;
            // A connection accepted in this round has no slot in fds yet, hence the bounds check.
            // Hang-ups and errors also go to handle_input(), where recv() tells whether the peer
            // is gone.
            if (i + 1 < fds.size() && (fds[i + 1].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
                keep = handle_input(c);
            }
            // A held connection never gets past this test and stays until its peer closes it or
            // the loop ends.
            if (keep && c.answered && !c.hold && now >= c.reply_at) {
                send_all(c.fd, c.reply);
                keep = false;
            }
            if (!keep) {
                ::close(c.fd);
                // Only marked here: erasing inside the loop would shift the indexes that pair open
                // with fds.
                c.fd = -1;
            }
        }
        std::erase_if(open, [](const Connection& c) { return c.fd < 0; });
    }
    for (const auto& c : open) ::close(c.fd);
}

// Reads what arrived; once a whole request is in, records it and schedules the reply. Returns
// false when the peer closed the connection.
bool LoopbackHttpServer::handle_input(Connection& c) {
    // One read per round is enough, since poll() reports any bytes left over again.
    char buffer[4096];
    const ssize_t n = ::recv(c.fd, buffer, sizeof(buffer), 0);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) return false;
    if (n > 0) c.input.append(buffer, static_cast<std::size_t>(n));
    // Once a reply is scheduled, input is read only to notice the peer closing. Parsing again
    // would record the same request twice.
    if (c.answered) return true;

    const std::size_t head_end = c.input.find("\r\n\r\n");
    if (head_end == std::string::npos) return true;
    Request request;
    const std::string_view head(c.input.data(), head_end);
    std::size_t line_end = head.find("\r\n");
    const std::string_view first = head.substr(0, line_end);
    const std::size_t space = first.find(' ');
    request.method = std::string(first.substr(0, space));
    // For "POST /a HTTP/1.1" the spaces are at 4 and 7, so 7 - 4 - 1 = 2 characters from position
    // 5 give "/a".
    request.target = std::string(first.substr(space + 1, first.rfind(' ') - space - 1));
    while (line_end != std::string_view::npos) {
        const std::size_t begin = line_end + 2;
        line_end = head.find("\r\n", begin);
        const std::size_t count =
            line_end == std::string_view::npos ? std::string_view::npos : line_end - begin;
        const std::string_view line = head.substr(begin, count);
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        request.headers.emplace_back(std::string(line.substr(0, colon)),
                                     std::string(trim(line.substr(colon + 1))));
    }
    const std::string declared = request.header("Content-Length").value_or("0");
    // Stays 0 when the header is absent or holds no number, which means an empty body.
    std::size_t length = 0;
    std::from_chars(declared.data(), declared.data() + declared.size(), length);
    // The 4 is the blank line's "\r\n\r\n". With head_end 100 and length 20, 124 bytes are needed;
    // until then nothing is recorded and the next call parses from the start again.
    if (c.input.size() < head_end + 4 + length) return true;
    request.body = c.input.substr(head_end + 4, length);

    // Runs without the lock, so a handler may call requests(). As the request is recorded
    // afterwards, whoever sees it there knows that its handler has returned.
    const Reply reply = handler_(request);
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(std::move(request));
    }
    received_.notify_all();

    c.answered = true;
    c.hold = reply.hold;
    c.reply_at = Clock::now() + reply.delay;
    c.reply = "HTTP/1.1 " + std::to_string(reply.status) + " Reply\r\n";
    if (!reply.unsized) c.reply += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    // Matches serve(), which closes after the reply; for an unsized reply that close is what ends
    // the body.
    c.reply += "Connection: close\r\n";
    for (const auto& [name, value] : reply.headers) c.reply += name + ": " + value + "\r\n";
    c.reply += "\r\n" + reply.body;
    return true;
}

}  // namespace lumenta::testing
